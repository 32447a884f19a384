// Texts the platform's controls show of their own: the grid's list of hidden
// columns and its grouping strip, the date editor's buttons. The program sets
// them from its table of interface texts when it starts; a control reads
// them whenever it shows them.
#pragma once
#include <QString>

struct ControlTexts {
  QString hiddenColumns = QStringLiteral("Görünmeyen Alanlar");  // the grid's list of hidden columns
  // The grid's grouping strip while no column groups the rows.
  QString groupingHint = QStringLiteral("Gruplandırmak İstediğiniz Kolunu Buraya Taşıyınız");
  QString today = QStringLiteral("Bugün");    // the date editor's button that takes today's date
  QString clear = QStringLiteral("Temizle");  // the date editor's button that empties it
};

ControlTexts& controlTexts();
