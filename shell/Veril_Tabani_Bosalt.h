// Emptying data tables ("Veri Tablolarının Boşaltımı"): deletes every row of
// one chosen table, or of every table of the list, to start a company afresh;
// after the whole list the stock and customer numbering restarts. The list of
// names comes from the company's table Tablo_Adi (DataModule1->TableTablo_Adi)
// and may be trimmed on screen before the run.
//
// Only data tables can be emptied (emptying::mayEmpty): a list entry naming a
// setting, user, counter, catalogue or company-list table is refused before
// anything is deleted. A name that is no table of the database is skipped
// without a word. One run (a table, or the list with the counters) is one
// transaction: a delete the database refuses undoes all of it.
//
// A modal window, made anew every time and freed by its caller; callers open
// it through openTableEmptying, which warns first.
#pragma once
#include <QDialog>
#include <QStringList>

class QLabel;
class QListWidget;
class QPushButton;

class TFormVeril_Tabani_Bosalt : public QDialog {
  Q_OBJECT
 public:
  explicit TFormVeril_Tabani_Bosalt(QWidget* parent = nullptr);
  ~TFormVeril_Tabani_Bosalt() override;

  QLabel* Label1;         // "Tablo Adı"
  QListWidget* ListBox1;  // the names to empty
  QListWidget* ListBox2;  // hidden: the tables of the company connection
  QPushButton* BitBtn1;   // "Varsayılan"
  QPushButton* BitBtn2;   // "Listeden Çıkart"
  QPushButton* BitBtn3;   // "Seçili Tabloyu Boşalt"
  QPushButton* BitBtn4;   // "Database'i Boşalt"
  QPushButton* BitBtn5;   // "&Kapat"

  // Opens Tablo_Adi when closed, lists its names and the connection's tables.
  void FormCreate();
  // Reads Tablo_Adi again and appends its names to what the list holds.
  Q_INVOKABLE void BitBtn1Click();
  // Removes the selected name from the list on screen only.
  Q_INVOKABLE void BitBtn2Click();
  // Empties the selected table after a question.
  Q_INVOKABLE void BitBtn3Click();
  // Empties every table of the list and restarts the numbering, after a
  // question.
  Q_INVOKABLE void BitBtn4Click();

 private:
  // The list entries that are tables of the database, as the model spells
  // them, in list order; refuses the run, naming them, when any of them may
  // not be emptied.
  QStringList tablesToEmpty(const QStringList& names) const;
};

// The warning every opener shows ("Tablo Boşalt"), then the window, modally.
void openTableEmptying(QWidget* owner);

namespace emptying {
// Whether the company table may be emptied: a table of the data groups of the
// database model (documents, lines, movements, cards, definitions, staff,
// service, report work tables) that is none of the kept tables. Case is
// ignored; the model's spelling is returned through spelled.
bool mayEmpty(const QString& table, QString* spelled = nullptr);
// Every table that may be emptied, as the model spells them.
QStringList emptiableTables();
// The tables of the data groups kept all the same: settings, users and
// rights, counters, catalogues and layouts, the definitions a new company is
// made with.
QStringList keptTables();
}  // namespace emptying
