#pragma once

#include "commands/edit_context.h"

#include <QMap>
#include <QString>

namespace fotelle {

// A template opened from the library speaks the user's language: each text
// layer whose TextTranslations hold its text takes the text of `locale` (or
// of its language: "pt" for "pt_BR"; English, "en", for an empty locale),
// drawn again in its own look and size and centred where the old text was
// (kept at its edge when aligned left or right), moved back inside the page's
// margins when it grew past them. A text wider than the page allows is drawn
// smaller until it fits. No undo step is recorded: the
// template opens this way. Returns how many layers changed.
int TranslateTemplateTexts(EditContext& context, const QString& locale);

// The text of `translations` for `locale` by the rule above; empty when the
// set has none for it.
QString TextForLocale(const QMap<QString, QString>& translations, const QString& locale);

}  // namespace fotelle
