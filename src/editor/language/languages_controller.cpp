/*
 * Adds the language items to the menu and switches between them. An item passes on its index in
 * the loaded languages, with -1 for English, and applyLanguage changes the state's language before
 * it rewrites the hints stored in the document's placeholder layers.
 */
#include "editor/language/languages_controller.h"

#include "core/document.h"
#include "core/new_rot_layer.h"
#include "editor/help/help_controller.h"
#include "persistence/settings_file.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>

namespace fotelle {

LanguagesController::LanguagesController(EditorState& state, ActionSet& actions,
                                         EditorSurface& surface, QObject* parent)
    : Controller(state, actions, surface, parent) {
  attach(ActionId::English, [this] { applyLanguage(-1); });
  QAction* english = action(ActionId::English);
  english->setCheckable(true);
  english->setChecked(state_.texts().index() < 0);
  attach(ActionId::MoreLanguages, [this] {
    OpenWebPage(state_, WebPageUrl(state_.settings().LanguagePage, kDefaultLanguagePage));
  });
}

void LanguagesController::fillMenu(QMenu* menu) {
  // An action group is exclusive by default, so checking one language unchecks the others, English
  // included. A second call on the same menu would insert the items again.
  auto* group = new QActionGroup(this);
  group->addAction(action(ActionId::English));
  // The menu holds English, a separator and More Languages: the language
  // files' items go between two separators before More Languages.
  QAction* end = menu->insertSeparator(action(ActionId::MoreLanguages));
  for (const LanguageMenuItem& item : state_.languages().menu) {
    auto* a = new QAction(item.caption, this);
    a->setCheckable(true);
    a->setChecked(item.index == state_.texts().index());
    const int index = item.index;
    connect(a, &QAction::triggered, this, [this, index] { applyLanguage(index); });
    group->addAction(a);
    menu->insertAction(end, a);
  }
}

void LanguagesController::applyLanguage(int index) {
  // Comes first because the hints below are looked up in the language now set.
  state_.setLanguage(index);
  // Placeholders show their hint in the language.
  Document& d = document();
  bool placeholders = false;
  for (int i = 0; i < d.Layers.count(); ++i) {
    TNewRotLayer* l = d.Layers.contentAt(i);
    if (l == nullptr || l->Kind != lkPlaceholder) continue;
    l->HintLine1 = state_.text("Double Click or");
    l->HintLine2 = state_.text("Drag Photo Here.");
    placeholders = true;
  }
  // One notice after the loop covers every changed layer; without placeholders none is sent.
  if (placeholders) d.Layers.notifyChanged();
}

}  // namespace fotelle
