/*
 * Shows one meeting read-only from three queries over the same meeting number. The constructor
 * prepares the queries, lays the boxes out from a table and binds the two grids to their datasets,
 * but opens nothing. Goster sets the number, opens the queries and captions the window, then
 * doldur copies the meeting row into the boxes. The grids follow their datasets, while the boxes
 * are plain edits, so a meeting query opened again shows in them only after doldur has run.
 */
#include "meetings/Randevu_Ayrt.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "data/DataModule1.h"
#include "data/Fields.h"
#include "meetings/Gorusme.h"
#include "platform/DataGrid.h"
#include "platform/Database.h"
#include "platform/Dataset.h"
#include "platform/NamedControls.h"

namespace {

// The boxes of the view: object name, caption, where they stand.
struct AyrtKutu {
  // For the boxes that show a single column this is "DBEdit" plus the column name, which doldur
  // puts together again to find the box. A name that no longer matches leaves its box blank
  // without an error.
  const char* name;
  const char* caption;
  // The column counts pairs of label and box, not grid cells: column 1 puts the label in grid
  // column 2 and the box in grid column 3.
  int row, column;
};
const AyrtKutu kAyrtKutular[] = {
    {"DBEditSahis_Adi", "Adı", 0, 0},
    {"DBEditSahis_Soyad", "Soyadı", 0, 1},
    {"DBEditGor_Kisi", "Görüşülen Kişi", 1, 0},
    {"DBEditKonu_Baslik", "Başlık", 1, 1},
    {"DBEditAdres1", "Adres", 2, 0},
    {"DBEditAdres2", "", 2, 1},
    {"DBEditAdres3", "", 3, 0},
    {"DBEditAlinma", "Tarih/Saat", 3, 1},
    {"DBEditRan_Alan_Ad", "Personel Ad", 4, 0},
    {"DBEditRan_Alan_Soyad", "Personel Soyad", 4, 1},
    {"DBEditSebep", "Sebebi", 5, 0},
    {"DBEditGor_Neticesi", "Görüşme Neticesi", 5, 1},
    {"EditBaslangic", "Başlangıç Zamanı", 6, 0},
    {"EditBitis", "Bitiş Zamanı", 6, 1},
    {"EditGorusme_Bas", "Görüşme Baş. Zamanı", 7, 0},
    {"EditGorusme_Bit", "Görüşme Bit. Zamanı", 7, 1},
};

// Joins a date column and a time column into one moment through gorusmeAni. When the two give no
// valid moment the text is empty, so the box stays blank.
QString ayrtAn(Dataset& d, const char* tarih, const char* saat) {
  const QDateTime an = gorusmeAni(valueOf(d, L(tarih)), valueOf(d, L(saat)));
  return an.isValid() ? an.toString(L("dd.MM.yyyy HH:mm")) : QString();
}

}  // namespace

// The attendee query finds its rows by Sira_no, which holds the meeting's number, and sorts by the
// attendee row's own Kayit_No. The left join keeps an attendee who has no Eleman card and shows
// the code with empty names.
TFormRandevu_Ayrt::TFormRandevu_Ayrt(QWidget* parent)
    : QDialog(parent),
      ADOQueryGorusme(std::make_unique<Dataset>(&DataModule1->ADOZNT, L("Select  * From Gorusmeler"))),
      ADOQueryGorusen(std::make_unique<Dataset>(
          &DataModule1->ADOZNT,
          L("Select Gorusme_Yapanlar.Gorusme_Yapan, Eleman.Eleman_Adi, Eleman.Eleman_Soyadi From Gorusme_Yapanlar "
            "Left Join Eleman On Eleman.Eleman_Kodu=Gorusme_Yapanlar.Gorusme_Yapan "
            "Where Gorusme_Yapanlar.Sira_no=:Kayit_no Order By Gorusme_Yapanlar.Kayit_No"))),
      ADOQueryUrunler(std::make_unique<Dataset>(
          &DataModule1->ADOZNT, L("Select * From Gorusme_Urunleri Where Islem_no=:Kayit_no Order By Kayit_no"))) {
  setObjectName(L("FormRandevu_Ayrt"));
  setWindowTitle(L("Görüşme Ayrıntıları"));
  ADOQueryGorusme->name = L("ADOQueryGorusme");
  ADOQueryGorusen->name = L("ADOQueryGorusen");
  ADOQueryUrunler->name = L("ADOQueryUrunler");

  auto* grid = new QGridLayout;
  for (const AyrtKutu& k : kAyrtKutular) {
    QLineEdit* e = readOnlyEdit(this, k.name);
    QLabel* label = namedLabel(this, nullptr, L(k.caption));
    label->setBuddy(e);
    grid->addWidget(label, k.row, k.column * 2);
    grid->addWidget(e, k.row, k.column * 2 + 1);
  }
  DBCheckBoxTamamlandi = new QCheckBox(L("Görüşme Durumu"), this);
  DBCheckBoxTamamlandi->setObjectName(L("DBCheckBoxTamamlandi"));
  DBCheckBoxTamamlandi->setEnabled(false);
  // The table above fills rows 0 to 7, so the check box and the notes take rows 8 and 9. A further
  // row in the table has to push these down.
  grid->addWidget(DBCheckBoxTamamlandi, 8, 1);
  DBMemoAciklama = new QPlainTextEdit(this);
  DBMemoAciklama->setObjectName(L("DBMemoAciklama"));
  DBMemoAciklama->setReadOnly(true);
  DBMemoAciklama->setFixedHeight(70);
  grid->addWidget(namedLabel(this, nullptr, L("Açıklama")), 9, 0);
  grid->addWidget(DBMemoAciklama, 9, 1, 1, 3);
  grid->setColumnStretch(1, 1);
  grid->setColumnStretch(3, 1);

  DBGridUrunler = new DataGrid(this);
  DBGridUrunler->setObjectName(L("DBGridUrunler"));
  DBGridUrunler->setColumns({DBGridUrunler->makeColumn(L("Stok_Kodu"), L("Ürün Kodu"), 110),
                             DBGridUrunler->makeColumn(L("Stok_Adi"), L("Ürün Adı"), 200),
                             DBGridUrunler->makeColumn(L("Aciklama"), L("Açıklama"), 180)});
  DBGridUrunler->setReadOnly(true);
  DBGridUrunler->setDataset(ADOQueryUrunler.get());
  DBGridGorusen = new DataGrid(this);
  DBGridGorusen->setObjectName(L("DBGridGorusen"));
  DBGridGorusen->setColumns({DBGridGorusen->makeColumn(L("Gorusme_Yapan"), L("Personel No"), 110),
                             DBGridGorusen->makeColumn(L("Eleman_Adi"), L("Ad"), 100),
                             DBGridGorusen->makeColumn(L("Eleman_Soyadi"), L("Soyad"), 100)});
  DBGridGorusen->setReadOnly(true);
  DBGridGorusen->setDataset(ADOQueryGorusen.get());
  auto* grids = new QHBoxLayout;
  grids->addWidget(DBGridUrunler, 3);
  grids->addWidget(DBGridGorusen, 2);

  BitBtnKapat = namedButton(this, "BitBtnKapat", L("Kapat"));
  connect(BitBtnKapat, &QPushButton::clicked, this, &QDialog::reject);
  auto* bar = new QHBoxLayout;
  bar->addStretch();
  bar->addWidget(BitBtnKapat);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addLayout(grids, 1);
  layout->addLayout(bar);
  resize(820, 560);
}

// The grids are child widgets and are deleted by the base class after the members, the datasets
// among them, are gone. They let go of their datasets here, while these still exist.
TFormRandevu_Ayrt::~TFormRandevu_Ayrt() {
  DBGridUrunler->setDataset(nullptr);
  DBGridGorusen->setDataset(nullptr);
}

QLineEdit* TFormRandevu_Ayrt::kutu(const QString& name) const { return findChild<QLineEdit*>(name); }

// Builds a caption such as "{Sebep} date  10:00-11:30" from the planned start and end. The date is
// that of the start; for an end on a later day only its time is seen.
QString TFormRandevu_Ayrt::baslik(Dataset& d) {
  const QDateTime bas = gorusmeAni(valueOf(d, L("Baslamasi_Ger_Tar")), valueOf(d, L("Baslamasi_Ger_Saat")));
  const QDateTime bit = gorusmeAni(valueOf(d, L("Bit_Bek_Tar")), valueOf(d, L("Bit_Bek_Saat")));
  return L("{") + textOf(d, L("Sebep")) + L("} ") + bas.date().toString(L("dd.MM.yyyy")) + L("  ") +
         bas.time().toString(L("HH:mm")) + L("-") + bit.time().toString(L("HH:mm"));
}

void TFormRandevu_Ayrt::Goster(qint64 kayitNo) {
  Dataset& g = *ADOQueryGorusme;
  g.setSql(L("Select  * From Gorusmeler Where Kayit_No=:Kayit_No"));
  g.setParam(L("Kayit_No"), kayitNo);
  g.open();
  // After the meeting, its attendees and products.
  for (Dataset* d : {ADOQueryGorusen.get(), ADOQueryUrunler.get()}) {
    // Closed first, so that the open below reads with the new number instead of keeping the rows
    // of the meeting shown before.
    d->close();
    d->setParam(L("Kayit_no"), kayitNo);
    d->open();
  }
  // With no such meeting the window keeps the caption it had, and doldur still runs to empty the
  // boxes.
  if (!g.isEmpty()) setWindowTitle(baslik(g));
  doldur();
}

void TFormRandevu_Ayrt::doldur() {
  Dataset& g = *ADOQueryGorusme;
  // Without a row each text below becomes empty, so nothing of an earlier meeting stays on view.
  const bool var = g.active() && !g.isEmpty();
  auto metin = [&](const char* column) { return var ? textOf(g, L(column)) : QString(); };
  auto yaz = [&](const char* name, const QString& text) {
    if (QLineEdit* e = kutu(L(name))) {
      e->setText(text);
      // Setting a text leaves the cursor at its end; moved to the start, a text longer than its
      // box shows its beginning.
      e->setCursorPosition(0);
    }
  };
  for (const char* c : {"Sahis_Adi", "Sahis_Soyad", "Gor_Kisi", "Konu_Baslik", "Adres1", "Adres2", "Adres3",
                        "Ran_Alan_Ad", "Ran_Alan_Soyad", "Sebep", "Gor_Neticesi"})
    yaz(QByteArray("DBEdit").append(c).constData(), metin(c));
  yaz("DBEditAlinma", var ? ayrtAn(g, "Alinma_Tarih", "Alinma_Saat") : QString());
  yaz("EditBaslangic", var ? ayrtAn(g, "Baslamasi_Ger_Tar", "Baslamasi_Ger_Saat") : QString());
  yaz("EditBitis", var ? ayrtAn(g, "Bit_Bek_Tar", "Bit_Bek_Saat") : QString());
  yaz("EditGorusme_Bas", var ? ayrtAn(g, "Bas_Tar", "Bas_Saat") : QString());
  yaz("EditGorusme_Bit", var ? ayrtAn(g, "Bit_Tar", "Bit_Saat") : QString());
  // The state is kept as text: "True" ticks the box, and another value or an empty one leaves it
  // unticked.
  DBCheckBoxTamamlandi->setChecked(metin("Tamamlandi") == L("True"));
  DBMemoAciklama->setPlainText(metin("Aciklama"));
}
