#pragma once

#include <QImage>
#include <QRect>
#include <QString>
#include <QStringList>

namespace fotelle::test {

// The tests' own print system: a CUPS daemon with a PDF queue that ctest
// starts before the tests that print (tools/cups/private_cups.sh) and points
// them to through CUPS_SERVER and FOTELLE_TEST_CUPS_OUT.
bool havePrintSystem();
QString printQueue();

// The PDF files the queue has written so far.
QStringList printedFiles();

// Waits until the queue has no job left and a PDF file not in `before` is
// there, and gives its path; empty when none came within `limitMs`.
QString waitForPrintedFile(const QStringList& before, int limitMs = 90000);

// The rectangle of the non-white pixels of `page`.
QRect inkBounds(const QImage& page);

}  // namespace fotelle::test
