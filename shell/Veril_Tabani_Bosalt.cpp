/*
 * Decides which tables may lose their rows and runs the deletions from a modal dialog. Names flow
 * from Tablo_Adi into ListBox1; tablesToEmpty then checks them against ListBox2, which holds the
 * connection's real tables, and against the model's tables minus kKept. Both delete buttons make
 * this check before they ask, and open a transaction only after a Yes. BitBtn4Click also resets
 * the counters in its transaction and reopens two settings datasets after the commit. FormCreate
 * must have filled ListBox2 first, or every name is skipped as unknown.
 */
#include "shell/Veril_Tabani_Bosalt.h"

#include <QGridLayout>
#include <QHash>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSet>

#include "data/DataModule1.h"
#include "data/DataModule2.h"
#include "data/Fields.h"
#include "platform/Database.h"
#include "platform/Dataset.h"
#include "platform/Dialogs.h"
#include "platform/Frame.h"
#include "platform/NamedControls.h"
#include "platform/WindowRegistry.h"
#include "schema/Model.h"
#include "shell/AnaForm.h"

namespace emptying {
namespace {

// The model files whose tables hold the company's own data: documents and
// their lines, movements, cards, definitions, staff, service, meetings,
// production and the report work tables. The other company files are kept
// whole: the settings (Sistem_Tablolari_Guncelle, Hizli_Satis), the company
// list (Donem_Firma_Listesi_Guncelle) and the catalogues (Analiz_Tablo_Katalogu,
// Rapor_Alan_Katalogu).
constexpr const char* kDataModels[] = {
    "core", "Ana_Tablolari_Olustur", "Yeni_Tablolari_Olustur", "Ek_Tablolari_Olustur", "Rapor_Tablolari_Olustur",
};

// Tables of those files that are kept all the same.
// clang-format off
constexpr const char* kKept[] = {
    // settings
    "Sistem", "Baslangic", "ESistem", "Fis_Turu", "Mail_Order_Ayar", "MailOzellik", "Barkod_Ayar",
    "Online_System", "Online_System_Depo", "Online_System_Alan", "Online_System_Tablo", "Yazar_Kasa_Entg",
    "Yazar_Kasa_Tablo", "Ithalat_Param", "Kontrol_Parametre", "Stok_Detay_Caption", "Stok_Islem_Macro",
    // users, rights and approvals
    "Kullanici", "Kullanici_Haklari", "Yonetim", "Onay_Tablosu", "Onay_Tablosu_Personel",
    // counters
    "Fat_Numarasi", "Depo_Sayac", "Mail_Order_Num", "Hizli_Cari_Kayit_No",
    // catalogues and layouts
    "Tablo_Adi", "Relation_Yapisi", "Islem_Turu", "Islem_Grid", "Component_Control", "Cari_Tablo",
    "Hizli_Fiyat_Tablo", "Opsiyon_Tablo", "Analiz_Tablo", "Analiz_Tablo_Kaydet", "Analiz_Tablo_Isim",
    "Satis_Rapor_Alan", "Zivor_Grid", "ZIVOR_GRID_ANA",
    // the definitions a new company is made with, which start-up reads
    "Para", "Depo", "Kdv", "Kasa_Turleri",
};
// clang-format on

// The emptiable tables by their case-folded names, with the model's spelling.
const QHash<QString, QString>& emptiable() {
  // Built on the first call and kept for the life of the program, so callers may hold iterators
  // into it.
  static const QHash<QString, QString> tables = [] {
    QHash<QString, QString> out;
    QSet<QString> kept;
    // Folded to lower case because the test below folds the model's names too; a differently cased
    // entry would otherwise not protect its table.
    for (const char* name : kKept) kept.insert(QString::fromLatin1(name).toLower());
    // Tables marked addOnly are left out as well. A name found in two model files ends as one
    // entry, with the later spelling.
    for (const char* model : kDataModels)
      for (const schema::TableDef& t : schema::tables(QString::fromLatin1(model)))
        if (!t.addOnly && !kept.contains(t.name.toLower())) out.insert(t.name.toLower(), t.name);
    return out;
  }();
  return tables;
}

}  // namespace

// Looks the name up trimmed and in lower case, so " STOK " and "stok" give the same answer. On
// false, spelled keeps its old value.
bool mayEmpty(const QString& table, QString* spelled) {
  const auto it = emptiable().constFind(table.trimmed().toLower());
  if (it == emptiable().constEnd()) return false;
  if (spelled) *spelled = *it;
  return true;
}

// The hash has no stable order, so the names are sorted to give the same list on each call.
QStringList emptiableTables() {
  QStringList out = emptiable().values();
  out.sort(Qt::CaseInsensitive);
  return out;
}

// Returns the names in the order of kKept, without asking whether a model file defines them.
QStringList keptTables() {
  QStringList out;
  for (const char* name : kKept) out << QString::fromLatin1(name);
  return out;
}

}  // namespace emptying

namespace {

const QString kWindowCaption = L("Veri Tablolarının Boşaltımı");

// Compares without case but does not trim; BitBtn1Click trims the names before they reach the
// list.
bool listed(const QListWidget* list, const QString& name) {
  for (int i = 0; i < list->count(); ++i)
    if (list->item(i)->text().compare(name, Qt::CaseInsensitive) == 0) return true;
  return false;
}

// Deletes every row of the table; a refusal of the database names the table.
void emptyTable(const QString& table) {
  // The error is thrown on with the table's name added, so the caller never reaches its commit.
  try {
    TFormAnaForm::deleteAllRows(DataModule1->ADOZNT, table);
  } catch (const DatabaseError& e) {
    throw DatabaseError(L("%1 tablosu boşaltılamadı; bu işlemde hiçbir tablo boşaltılmadı, sayaçlar değişmedi.\n%2")
                            .arg(table, e.message()));
  }
}

// Automatic stock and customer numbering on, both counters from 1; the
// number lengths of generated codes 9999 where they are 0 or empty.
void restartNumbering() {
  // Must run on the connection that holds the caller's transaction, so that the counters and the
  // deletions stand or fall together.
  Connection& c = DataModule1->ADOZNT;
  // There is no Where clause: every row of Baslangic is set.
  c.exec(L("UPDATE Baslangic SET Mus_Sira = :on, Stok_Sira = :on, Stok = :one, Musteri = :one"),
         {{L("on"), L("True")}, {L("one"), 1}});
  for (const QString& column : {L("Stok_Uret"), L("Musteri_Uret")}) {
    // A database whose Sistem lacks the column is passed over instead of failing the whole run.
    if (!c.column(L("Sistem"), column)) continue;
    // A column name cannot be bound, so it is put into the text from the fixed pair above. The
    // cast lets null, empty text and 0 meet one test: 0 becomes 9999, while 6 stays 6.
    c.exec(L("UPDATE Sistem SET %1 = :v WHERE COALESCE(CAST(%1 AS TEXT), '') IN ('', '0')").arg(column),
           {{L("v"), 9999}});
  }
}

// A closed dataset stays closed, and one being edited is not disturbed; the latter goes on showing
// what it read before the run.
void reopenUnlessEditing(Dataset& ds) {
  if (!ds.active() || ds.editing()) return;
  ds.close();
  ds.open();
}

}  // namespace

TFormVeril_Tabani_Bosalt::TFormVeril_Tabani_Bosalt(QWidget* parent) : QDialog(parent) {
  setObjectName(L("FormVeril_Tabani_Bosalt"));
  setWindowTitle(kWindowCaption);
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setFixedSize(325, 279);

  Label1 = namedLabel(this, "Label1", L("Tablo Adı"));
  ListBox1 = new QListWidget(this);
  ListBox1->setObjectName(L("ListBox1"));
  ListBox2 = new QListWidget(this);
  ListBox2->setObjectName(L("ListBox2"));
  // Serves only as a lookup for tablesToEmpty and is not placed in the grid.
  ListBox2->hide();
  BitBtn1 = namedButton(this, "BitBtn1", L("Varsayılan"));
  BitBtn2 = namedButton(this, "BitBtn2", L("Listeden Çıkart"));
  BitBtn3 = namedButton(this, "BitBtn3", L("Seçili Tabloyu Boşalt"));
  BitBtn4 = namedButton(this, "BitBtn4", L("Database'i Boşalt"));
  BitBtn5 = namedButton(this, "BitBtn5", L("&Kapat"));

  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(8, 6, 8, 8);
  grid->setVerticalSpacing(4);
  // The list across the window, the buttons below it.
  grid->addWidget(Label1, 0, 0, 1, 2);
  grid->addWidget(ListBox1, 1, 0, 1, 2);
  grid->addWidget(BitBtn1, 2, 0);
  grid->addWidget(BitBtn2, 2, 1);
  grid->addWidget(BitBtn3, 3, 0, 1, 2);
  grid->addWidget(BitBtn4, 4, 0);
  grid->addWidget(BitBtn5, 4, 1);
  grid->setRowStretch(1, 1);
  grid->setColumnStretch(0, 1);
  grid->setColumnStretch(1, 1);

  // These handlers can throw UserError or DatabaseError, which must not travel through Qt's signal
  // delivery.
  connectGuarded(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
  connectGuarded(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
  connectGuarded(BitBtn3, &QPushButton::clicked, this, [this] { BitBtn3Click(); });
  connectGuarded(BitBtn4, &QPushButton::clicked, this, [this] { BitBtn4Click(); });
  connect(BitBtn5, &QPushButton::clicked, this, &QDialog::reject);

  // Comes last because it fills the two lists created above.
  guard([this] { FormCreate(); });
}

TFormVeril_Tabani_Bosalt::~TFormVeril_Tabani_Bosalt() = default;

void TFormVeril_Tabani_Bosalt::FormCreate() {
  Dataset& list = DataModule1->TableTablo_Adi;
  if (!list.active()) list.open();
  BitBtn1Click();
  ListBox2->clear();
  // Read once per window: a table created while the window is open is not known here and would be
  // skipped.
  ListBox2->addItems(DataModule1->ADOZNT.tables());
}

void TFormVeril_Tabani_Bosalt::BitBtn1Click() {
  Dataset& list = DataModule1->TableTablo_Adi;
  // The dataset is shared, so its query is set afresh; whatever selection it had before is
  // replaced and not put back.
  list.close();
  list.setSql(L("Select * From Tablo_Adi"));
  list.open();
  for (list.first(); !list.eof(); list.next()) ListBox1->addItem(textOf(list, L("Tablo_Adi")).trimmed());
}

void TFormVeril_Tabani_Bosalt::BitBtn2Click() {
  // Deleting a QListWidgetItem also takes it out of its list. An item can be current without being
  // selected, hence both tests.
  if (QListWidgetItem* item = ListBox1->currentItem(); item && item->isSelected()) delete item;
}

// Given "Sistem" and a name the database lacks, the second is dropped and the first stops the run.
// A table that exists in the database but in none of the model files is refused too.
QStringList TFormVeril_Tabani_Bosalt::tablesToEmpty(const QStringList& names) const {
  QStringList tables, refused;
  for (const QString& name : names) {
    if (!listed(ListBox2, name)) continue;  // not a table of this database
    QString spelled;
    if (emptying::mayEmpty(name, &spelled))
      tables << spelled;
    else if (!refused.contains(name, Qt::CaseInsensitive))
      refused << name;
  }
  // Thrown after the loop, so one message names all refused tables at once.
  if (!refused.isEmpty())
    throw UserError(L("Şu tablolar boşaltılamaz: %1\nYalnızca veri tabloları (belgeler, hareketler, kartlar) "
                      "boşaltılabilir; ayarlar, kullanıcılar, sayaçlar ve kataloglar korunur. Hiçbir tablo "
                      "boşaltılmadı.")
                        .arg(refused.join(L(", "))),
                    L("Tablo Boşalt"));
  return tables;
}

void TFormVeril_Tabani_Bosalt::BitBtn3Click() {
  QListWidgetItem* item = ListBox1->currentItem();
  if (!item || !item->isSelected()) return;
  const QStringList tables = tablesToEmpty({item->text()});
  // Empty when the name is not a table of this database; then no question is asked.
  if (tables.isEmpty()) return;
  if (dialogs::question(L("%1 Tablosundaki Tüm Kayıtlar Silinecek, Devam Etmek İstiyormusunuz...?").arg(tables[0]),
                        L("Tablo Boşaltma")) != dialogs::Answer::Yes)
    return;
  Transaction t(DataModule1->ADOZNT);
  emptyTable(tables[0]);
  t.commit();
}

void TFormVeril_Tabani_Bosalt::BitBtn4Click() {
  QStringList names;
  for (int i = 0; i < ListBox1->count(); ++i) names << ListBox1->item(i)->text();
  // Checked before the question, so the user is not asked to confirm a run that would be refused.
  const QStringList tables = tablesToEmpty(names);
  if (dialogs::question(L("Database Boşaltmak Üzereseniz Devam Etmek İstiyormusunuz...?"), L("Database Boşaltma")) !=
      dialogs::Answer::Yes)
    return;
  {
    // The block ends the transaction before the datasets below are reopened, so they read the
    // committed values.
    Transaction t(DataModule1->ADOZNT);
    for (const QString& table : tables) emptyTable(table);
    restartNumbering();
    t.commit();
  }
  // These two hold what restartNumbering has just written, and would otherwise show the old
  // counters and lengths.
  reopenUnlessEditing(DataModule1->TableBaslangic);
  reopenUnlessEditing(DataModule2->TableSistem);
  dialogs::information(L("İşlem Tamamlandı"), L("Boşaltma İşlemi"));
}

// The warning has no answer to read; the window opens after it in any case, and the call returns
// when the window is closed.
void openTableEmptying(QWidget* owner) {
  dialogs::warning(L("Tüm Tabloları ve Network Kullanıcılarının Programdan Çıktığına Emin Olunuz...?"),
                   L("Tablo Boşalt"));
  WindowRequest request;
  request.windowClass = L("TFormVeril_Tabani_Bosalt");
  request.owner = owner;
  request.showing = Showing::Modal;
  request.askedBy = L("Bilgileri Sil");
  windows::exec(request);
}
