/*
 * Builds the window that edits vehicle trips and registers the factories of three windows that
 * work on a repair form. The trips live in the form's dataset, which this window borrows by
 * reference, so the form has to outlive it. The constructor sets the display formats, lays out the
 * list, ties each box to its field through one table, loads the known plates and finally connects
 * the commands. New, save and delete then act on that shared dataset, with saving and deleting
 * handed to the base class helpers kaydet and sil.
 */
#include "service/Arac_Kullanim.h"

#include <QGridLayout>
#include <QLabel>
#include <QSqlQuery>
#include <QVBoxLayout>

#include "data/Fields.h"
#include "platform/DataControls.h"
#include "platform/DataGrid.h"
#include "platform/Database.h"
#include "platform/Dataset.h"
#include "platform/Dialogs.h"
#include "platform/Frame.h"
#include "platform/NamedControls.h"
#include "platform/WindowRegistry.h"
#include "service/Ariza_Formu.h"
#include "service/Ariza_Giderleri.h"
#include "service/Ariza_Penceresi.h"
#include "service/ServiceUnits.h"
#include "service/Teknik_Mesai.h"

namespace {

// In this notation mm is the month and nn the minute, so the two must not be swapped.
const char* const arkZaman = "dd.mm.yyyy hh:nn";

// The format is set on the field of the form's dataset, not on a box, so whatever shows that field
// shares it. A name the dataset does not have is passed over silently.
void arkFormat(Dataset& d, const char* name, const QString& format) {
  if (Field* f = d.findField(QLatin1String(name))) f->displayFormat = format;
}

// The driven kilometres: the form's rule writes them, the box only shows them.
class ArkShownNumber : public DBNumberEdit {
 public:
  using DBNumberEdit::DBNumberEdit;

 protected:
  // The second flag goes on as false whatever was asked, so starting to type a trip does not open
  // this box; the enabled state passes through unchanged.
  void showState(bool enabled, bool) override { DBNumberEdit::showState(enabled, false); }
};

}  // namespace

TFormArac_Kullanim::TFormArac_Kullanim(Ariza_Formu& f, QWidget* parent)
    : Ariza_Alt_Pencere(f, f.TableServis_Arac_Kll, parent), TableServis_Arac_Kll(f.TableServis_Arac_Kll) {
  setObjectName(L("FormArac_Kullanim"));
  setWindowTitle(L("Araç Kullanımı"));
  Dataset& v = TableServis_Arac_Kll;
  // Four times are formatted though the list shows two of them, because the other two appear in
  // the boxes below.
  for (const char* name : {"Yol_Cikis_Zmn", "Varis_Zmn", "Geri_Dns_Bas_Zmn", "Geri_Dns_Zmn"})
    arkFormat(v, name, L(arkZaman));

  listeKur({
      DBGrid1->makeColumn(L("Plakasi"), L("Plakası"), 100),
      zamanKolonu(L("Yol_Cikis_Zmn"), L("Yola Çıkış Zamanı")),
      DBGrid1->makeColumn(L("Varis_Yeri"), L("Varış Mahali"), 120),
      zamanKolonu(L("Geri_Dns_Zmn"), L("Geri Dönüş Zamanı")),
      DBGrid1->makeColumn(L("Baslangic_Km"), L("Başlanıç Km"), 105),
      DBGrid1->makeColumn(L("Bitis_Km"), L("Bitiş Km"), 80),
      DBGrid1->makeColumn(L("Yapilan_Km"), L("Yapılan Km"), 100),
  });

  DBComboBoxPlakasi = new DBComboBox(this);
  DBComboBoxPlakasi->setEditable(true);
  DBEditYol_Cikis_Zmn = new DBEdit(this);
  DBEditYol_Cikis_Mahali = new DBEdit(this);
  DBEditBaslangic_Km = new DBNumberEdit(this);
  DBEditVaris_Yeri = new DBEdit(this);
  DBEditVaris_Zmn = new DBEdit(this);
  DBEditGeri_Dns_Bas_Zmn = new DBEdit(this);
  DBEditGeri_Dns_Zmn = new DBEdit(this);
  DBEditGeri_Donus_Yeri = new DBEdit(this);
  DBEditBitis_Km = new DBNumberEdit(this);
  DBEditYapilan_Km = new ArkShownNumber(this);
  // Keeps Tab and mouse clicks from stopping on a box that takes no typing.
  DBEditYapilan_Km->setFocusPolicy(Qt::NoFocus);
  DBMemoAciklama = new DBMemo(this);
  DBMemoAciklama->setFixedHeight(60);
  DBEditSebep = new DBEdit(this);

  // Two columns of fields in the order they are typed (the tab order).
  const Kutu fields[] = {
      {DBComboBoxPlakasi, DBComboBoxPlakasi, "DBComboBoxPlakasi", "Plakasi", "Plakası", 0, 0},
      {DBEditYol_Cikis_Zmn, DBEditYol_Cikis_Zmn, "DBEditYol_Cikis_Zmn", "Yol_Cikis_Zmn", "Yola Çıkış Zamanı", 1, 0},
      {DBEditYol_Cikis_Mahali, DBEditYol_Cikis_Mahali, "DBEditYol_Cikis_Mahali", "Yol_Cikis_Mahali",
       "Yola Çıkış Mahali", 2, 0},
      {DBEditBaslangic_Km, DBEditBaslangic_Km, "DBEditBaslangic_Km", "Baslangic_Km", "Başlanıç Km", 3, 0},
      {DBEditVaris_Yeri, DBEditVaris_Yeri, "DBEditVaris_Yeri", "Varis_Yeri", "Varış Mahali", 4, 0},
      {DBEditVaris_Zmn, DBEditVaris_Zmn, "DBEditVaris_Zmn", "Varis_Zmn", "Varış Zamanı", 5, 0},
      {DBEditGeri_Dns_Bas_Zmn, DBEditGeri_Dns_Bas_Zmn, "DBEditGeri_Dns_Bas_Zmn", "Geri_Dns_Bas_Zmn",
       "Geri Dönüş Baş. Zamanı", 0, 2},
      {DBEditGeri_Dns_Zmn, DBEditGeri_Dns_Zmn, "DBEditGeri_Dns_Zmn", "Geri_Dns_Zmn", "Geri Dönüş Zamanı", 1, 2},
      {DBEditGeri_Donus_Yeri, DBEditGeri_Donus_Yeri, "DBEditGeri_Donus_Yeri", "Geri_Donus_Yeri", "Geri Dönüş Mahali", 2,
       2},
      {DBEditBitis_Km, DBEditBitis_Km, "DBEditBitis_Km", "Bitis_Km", "Bitiş Km", 3, 2},
      {DBEditYapilan_Km, DBEditYapilan_Km, "DBEditYapilan_Km", "Yapilan_Km", "Yapılan Km", 4, 2},
      {DBEditSebep, DBEditSebep, "DBEditSebep", "Sebep", "Çıkış Sebebi", 5, 2},
      {DBMemoAciklama, DBMemoAciklama, "DBMemoAciklama", "Aciklama", "Açıklama", 6, 0},
  };
  // Grid columns 0 and 2 hold the labels, 1 and 3 the boxes. Only the box columns stretch, so
  // extra width goes to the input.
  auto* grid = new QGridLayout;
  grid->setColumnStretch(1, 1);
  grid->setColumnStretch(3, 1);
  int label = 0;
  for (const auto& c : fields) {
    // Labels are numbered from 1 in table order, so an entry put in the middle shifts the numbers
    // after it. Bitis_Km with row 3, column 2 gets its label at (3,2) and its box at (3,3). The
    // memo instead starts in column 1 and spans three columns, filling row 6 up to the right edge.
    grid->addWidget(kutu(c, ++label), c.row, c.column);
    if (c.control == DBMemoAciklama)
      grid->addWidget(c.control, c.row, 1, 1, 3);
    else
      grid->addWidget(c.control, c.row, c.column + 1);
  }
  layout_->addLayout(grid);
  resize(900, 480);

  fillPlates();
  komutlariBagla();
}

// Names the same thirteen controls as the table in the constructor; a box added there belongs here
// too. This runs while the controls still exist, as the child widgets are deleted later by the
// QWidget base.
TFormArac_Kullanim::~TFormArac_Kullanim() {
  birak({DBComboBoxPlakasi, DBEditYol_Cikis_Zmn, DBEditYol_Cikis_Mahali, DBEditBaslangic_Km, DBEditVaris_Yeri,
         DBEditVaris_Zmn, DBEditGeri_Dns_Bas_Zmn, DBEditGeri_Dns_Zmn, DBEditGeri_Donus_Yeri, DBEditBitis_Km,
         DBEditYapilan_Km, DBMemoAciklama, DBEditSebep});
}

// The plates of every trip so far, read once as the window is made.
void TFormArac_Kullanim::fillPlates() {
  guard([this] {
    Connection& c = form.connection();
    QStringList plates;
    // Grouping returns each plate once. Trips without a plate form a null group, which the loop
    // leaves out.
    QSqlQuery& q = c.run(L("Select Plakasi From Servis_Arac_Kll Group By Plakasi"), {});
    while (q.next())
      if (!q.value(0).isNull()) plates << q.value(0).toString();
    // The query is a reference obtained from the connection, so it is handed back, not destroyed.
    // The plates have been copied out by then.
    c.release(q);
    DBComboBoxPlakasi->addItems(plates);
  });
}

// A record number of zero or below counts as a form not saved yet.
bool TFormArac_Kullanim::yeniOlur() const { return form.kayitNo() > 0; }

void TFormArac_Kullanim::BtnYeniClick() {
  Dataset& v = TableServis_Arac_Kll;
  if (!yeniOlur()) return;
  v.append();
  // A rule of the list may leave it otherwise: once more from the start.
  if (v.state() != DatasetState::Insert) {
    // If the first append left the dataset in Edit, for example, that edit is cancelled and the
    // append repeated. A dataset that is not editing has nothing to cancel and goes straight to
    // the second append.
    if (v.editing()) v.cancel();
    v.append();
  }
  DBComboBoxPlakasi->setFocus();
}

// Two controls are passed for the focus: the plate box for a missing plate, the end kilometres for
// a refusal by the form. A start of 1200 with an end of 1150 leads to the second.
void TFormArac_Kullanim::BtnKaydetClick() {
  // The form refuses a start above the end: the end is to be corrected.
  kaydet("Plakasi", "Lütfen Servise Çıkan Araç Plakasını Belirtiniz...", "Plaka Belirtimi", DBComboBoxPlakasi,
         DBEditBitis_Km);
}

void TFormArac_Kullanim::BtnSilClick() { sil("Aktif Araç Kaydını Silmek İstediğinize Eminmisiniz...?"); }

// ---------------------------------------------------------------------------

void registerArac_KullanimWindows() {
  // Each over the repair form of its owner (or of a window above it); with
  // none, nothing opens.
  windows::registerWindow(L("TFormArac_Kullanim"), [](const WindowRequest& request) -> QWidget* {
    // The owner may be any window from which arizaFormu can reach a repair form. The data comes
    // from that form, while the owner itself becomes the parent widget.
    Ariza_Formu* form = arizaFormu(request.owner);
    if (!form) return nullptr;
    return new TFormArac_Kullanim(*form, request.owner);
  });
  // The periods of the services window's current service row: opened by
  // that window's "Çalışma Zamanları" with itself as the owner; a row not
  // saved yet has none.
  windows::registerWindow(L("TFormeknik_Mesai"), [](const WindowRequest& request) -> QWidget* {
    Ariza_Formu* form = arizaFormu(request.owner);
    if (!form) return nullptr;
    Dataset& servis = form->TableTeknik_Servis;
    // The order matters: the dataset must be open and hold a row before Kayit_no can be read.
    // Browse excludes a row still being typed, and a null number converts to 0 and is refused like
    // an unsaved one.
    if (!servis.active() || servis.isEmpty() || servis.state() != DatasetState::Browse ||
        valueOf(servis, L("Kayit_no")).toLongLong() <= 0)
      return nullptr;
    return new TFormeknik_Mesai(*form, request.owner);
  });
  // Needs a repair form and nothing more; unlike the periods window it sets no condition on a
  // current row.
  windows::registerWindow(L("TFormAriza_Giderleri"), [](const WindowRequest& request) -> QWidget* {
    Ariza_Formu* form = arizaFormu(request.owner);
    if (!form) return nullptr;
    return new TFormAriza_Giderleri(*form, request.owner);
  });
}
