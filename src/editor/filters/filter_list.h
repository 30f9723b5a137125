#pragma once

#include "imaging/bitmap32.h"
#include "imaging/bmp_filter.h"

#include <QScrollArea>

#include <vector>

namespace fotelle {

class PicPanel;

// The "Filter" page's tiles: one per filter, each showing that filter run with
// its defaults on SourceBmp, a small copy of the selected photo, with the
// filter's name under it. A double-click names the filter the tile was made
// for, whatever language its name is shown in.
class FilterList : public QScrollArea {
  Q_OBJECT

 public:
  explicit FilterList(QWidget* parent = nullptr);

  // A tile for `filter` captioned `name`, previewed from SourceBmp.
  void AddFilter(const FilterInfo& filter, const QString& name);
  // Makes SourceBmp the picture fitted into 80 x 60 and recomputes every tile.
  void setSourceBmp(const Bitmap32& picture);
  const Bitmap32& SourceBmp() const { return source_; }
  // Shows the n-th tile's filter under a new name (a language change).
  void setName(int n, const QString& name);

  int tileCount() const { return int(entries_.size()); }
  PicPanel* tile(int n) const { return entries_[size_t(n)].tile; }
  const FilterInfo& filterOf(int n) const { return *entries_[size_t(n)].filter; }
  PicPanel* SelectedPicPanel() const { return selected_; }

  bool ShowName = true;

 signals:
  void clicked();
  void filterDoubleClicked(const fotelle::FilterInfo* filter);

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

 private:
  struct Entry {
    PicPanel* tile;
    const FilterInfo* filter;
  };
  void placeTiles();
  void showPreview(const Entry& entry);

  std::vector<Entry> entries_;
  PicPanel* selected_ = nullptr;
  Bitmap32 source_;
};

}  // namespace fotelle
