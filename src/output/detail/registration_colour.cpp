#include "output/detail/registration_colour.h"

#include "imaging/picture_error.h"

#include <QByteArray>
#include <QString>

#include <qpdf/Pl_String.hh>
#include <qpdf/QPDFTokenizer.hh>

#include <algorithm>
#include <initializer_list>
#include <set>
#include <string>
#include <vector>

namespace fotelle {

namespace {

QPDFObjectHandle numbers(std::initializer_list<int> values) {
  std::vector<QPDFObjectHandle> items;
  for (int v : values) items.push_back(QPDFObjectHandle::newInteger(v));
  return QPDFObjectHandle::newArray(items);
}

// Qt draws in RGB: "/CSp cs" picks its RGB space, "0 0 0 SCN" a colour in
// it (the crop marks' black). In a CMYK file that space becomes the
// registration colour, ink on every plate as crop marks are printed, and each
// colour of three components its tint (black the full tint).
class RegistrationTints : public QPDFObjectHandle::TokenFilter {
 public:
  void handleToken(const QPDFTokenizer::Token& token) override {
    const QPDFTokenizer::token_type_e type = token.getType();
    if (type == QPDFTokenizer::tt_integer || type == QPDFTokenizer::tt_real) {
      numbers_.push_back(token);
      return;
    }
    if (type == QPDFTokenizer::tt_name) named_.insert(token.getValue());
    if (type == QPDFTokenizer::tt_space && !numbers_.empty()) {
      spaces_.push_back(token);
      return;
    }
    const std::string& word = token.getValue();
    if (type == QPDFTokenizer::tt_word && numbers_.size() == 3 &&
        (word == "SCN" || word == "scn" || word == "SC" || word == "sc")) {
      double light = 0;
      for (const QPDFTokenizer::Token& n : numbers_) {
        light += QByteArray::fromStdString(n.getValue()).toDouble() / 3;
      }
      const double tint = std::clamp(1 - light, 0.0, 1.0);
      writeToken(QPDFTokenizer::Token(QPDFTokenizer::tt_real,
                                      QString::number(tint, 'f', 4).toStdString()));
      writeToken(QPDFTokenizer::Token(QPDFTokenizer::tt_space, " "));
      numbers_.clear();
      spaces_.clear();
    } else {
      flush();
    }
    writeToken(token);
  }
  void handleEOF() override { flush(); }

  // The resources the contents name ("/CSp").
  const std::set<std::string>& named() const { return named_; }

 private:
  // The numbers and the spaces between them as they came.
  void flush() {
    for (size_t i = 0; i < numbers_.size(); ++i) {
      writeToken(numbers_[i]);
      if (i < spaces_.size()) writeToken(spaces_[i]);
    }
    numbers_.clear();
    spaces_.clear();
  }
  std::vector<QPDFTokenizer::Token> numbers_, spaces_;
  std::set<std::string> named_;
};

}  // namespace

void InRegistrationColour(QPDF& pdf, QPDFPageObjectHelper& page) {
  std::string contents;
  Pl_String into("page contents", nullptr, contents);
  RegistrationTints tints;
  page.filterContents(&tints, &into);
  page.getObjectHandle().replaceKey("/Contents", QPDFObjectHandle::newStream(&pdf, contents));

  QPDFObjectHandle fullInk = QPDFObjectHandle::newDictionary();
  fullInk.replaceKey("/FunctionType", QPDFObjectHandle::newInteger(2));
  fullInk.replaceKey("/Domain", numbers({0, 1}));
  fullInk.replaceKey("/C0", numbers({0, 0, 0, 0}));
  fullInk.replaceKey("/C1", numbers({1, 1, 1, 1}));
  fullInk.replaceKey("/N", QPDFObjectHandle::newInteger(1));
  const QPDFObjectHandle registration = QPDFObjectHandle::newArray(std::vector<QPDFObjectHandle>{
      QPDFObjectHandle::newName("/Separation"), QPDFObjectHandle::newName("/All"),
      QPDFObjectHandle::newName("/DeviceCMYK"), fullInk});
  QPDFObjectHandle resources = page.getAttribute("/Resources", true);
  QPDFObjectHandle spaces = resources.getKey("/ColorSpace");
  if (!spaces.isDictionary()) return;
  // The page's own copy: the drawing library may share it.
  spaces = spaces.shallowCopy();
  resources.replaceKey("/ColorSpace", spaces);
  for (const std::string& name : spaces.getKeys()) {
    QPDFObjectHandle space = spaces.getKey(name);
    if (tints.named().count(name) == 0) {
      spaces.removeKey(name);
    } else if (space.isName() && space.getName() == "/DeviceRGB") {
      spaces.replaceKey(name, registration);
    } else if (!space.isName() || space.getName() != "/DeviceGray") {
      throw PictureError("The page uses colours that a CMYK file cannot hold.");
    }
  }
}

}  // namespace fotelle
