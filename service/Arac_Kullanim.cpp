#include "service/Arac_Kullanim.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSqlQuery>
#include <QVBoxLayout>

#include "data/Fields.h"
#include "platform/DataControls.h"
#include "platform/DataGrid.h"
#include "platform/Database.h"
#include "platform/Dataset.h"
#include "platform/Dialogs.h"
#include "platform/EntryForm.h"
#include "platform/FocusKeeper.h"
#include "platform/Frame.h"
#include "platform/NamedControls.h"
#include "platform/WindowRegistry.h"
#include "service/Ariza_Formu.h"
#include "service/Ariza_Giderleri.h"
#include "service/Ariza_Penceresi.h"
#include "service/ServiceUnits.h"
#include "service/Teknik_Mesai.h"

namespace {

const char* const arkZaman = "dd.mm.yyyy hh:nn";

void arkFormat(Dataset& d, const char* name, const QString& format) {
  if (Field* f = d.findField(QLatin1String(name))) f->displayFormat = format;
}

// The driven kilometres: the form's rule writes them, the box only shows them.
class ArkShownNumber : public DBNumberEdit {
 public:
  using DBNumberEdit::DBNumberEdit;

 protected:
  void showState(bool enabled, bool) override { DBNumberEdit::showState(enabled, false); }
};

}  // namespace

TFormArac_Kullanim::TFormArac_Kullanim(Ariza_Formu& f, QWidget* parent)
    : QDialog(parent), form(f), TableServis_Arac_Kll(f.TableServis_Arac_Kll) {
  setObjectName(L("FormArac_Kullanim"));
  setWindowTitle(L("Araç Kullanımı"));
  Dataset& v = TableServis_Arac_Kll;
  guard([&] {
    if (!v.active()) v.open();
  });
  for (const char* name : {"Yol_Cikis_Zmn", "Varis_Zmn", "Geri_Dns_Bas_Zmn", "Geri_Dns_Zmn"})
    arkFormat(v, name, L(arkZaman));

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(6, 6, 6, 6);

  // The bar: the system's six commands.
  auto* bar = new QHBoxLayout;
  BtnYeni = namedButton(this, "BtnYeni", L("Yeni"));
  BtnKaydet = namedButton(this, "BtnKaydet", L("Kaydet"));
  BtnDegistir = namedButton(this, "BtnDegistir", L("Değiştir"));
  BtnSil = namedButton(this, "BtnSil", L("Sil"));
  BtnIptal = namedButton(this, "BtnIptal", L("İptal"));
  BtnKapat = namedButton(this, "BtnKapat", L("       Kapat        "));
  for (QPushButton* b : {BtnYeni, BtnKaydet, BtnDegistir, BtnSil, BtnIptal, BtnKapat}) bar->addWidget(b);
  bar->addStretch();
  layout->addLayout(bar);

  DBGrid1 = new DataGrid(this);
  DBGrid1->setObjectName(L("DBGrid1"));
  // A time to the minute, as the fields show it.
  const auto zaman = [this](const QString& field, const QString& caption) {
    GridColumn c = DBGrid1->makeColumn(field, caption, 160);
    c.displayFormat = L("dd.mm.yyyy hh:nn");
    return c;
  };
  DBGrid1->setColumns({
      DBGrid1->makeColumn(L("Plakasi"), L("Plakası"), 100),
      zaman(L("Yol_Cikis_Zmn"), L("Yola Çıkış Zamanı")),
      DBGrid1->makeColumn(L("Varis_Yeri"), L("Varış Mahali"), 120),
      zaman(L("Geri_Dns_Zmn"), L("Geri Dönüş Zamanı")),
      DBGrid1->makeColumn(L("Baslangic_Km"), L("Başlanıç Km"), 105),
      DBGrid1->makeColumn(L("Bitis_Km"), L("Bitiş Km"), 80),
      DBGrid1->makeColumn(L("Yapilan_Km"), L("Yapılan Km"), 100),
  });
  DBGrid1->setReadOnly(true);
  DBGrid1->setDataset(&v);
  layout->addWidget(DBGrid1, 1);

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
  DBEditYapilan_Km->setFocusPolicy(Qt::NoFocus);
  DBMemoAciklama = new DBMemo(this);
  DBMemoAciklama->setFixedHeight(60);
  DBEditSebep = new DBEdit(this);

  // Two columns of fields in the order they are typed (the tab order).
  const struct {
    QWidget* control;
    DataControl* data;
    const char* name;
    const char* field;
    const char* caption;
    int row, column;
  } fields[] = {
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
      {DBEditGeri_Donus_Yeri, DBEditGeri_Donus_Yeri, "DBEditGeri_Donus_Yeri", "Geri_Donus_Yeri",
       "Geri Dönüş Mahali", 2, 2},
      {DBEditBitis_Km, DBEditBitis_Km, "DBEditBitis_Km", "Bitis_Km", "Bitiş Km", 3, 2},
      {DBEditYapilan_Km, DBEditYapilan_Km, "DBEditYapilan_Km", "Yapilan_Km", "Yapılan Km", 4, 2},
      {DBEditSebep, DBEditSebep, "DBEditSebep", "Sebep", "Çıkış Sebebi", 5, 2},
      {DBMemoAciklama, DBMemoAciklama, "DBMemoAciklama", "Aciklama", "Açıklama", 6, 0},
  };
  auto* grid = new QGridLayout;
  grid->setColumnStretch(1, 1);
  grid->setColumnStretch(3, 1);
  int label = 0;
  for (const auto& c : fields) {
    c.control->setObjectName(L(c.name));
    c.data->bind(&v, L(c.field));
    QLabel* caption = namedLabel(this, nullptr, L(c.caption));
    caption->setObjectName(L("Label%1").arg(++label));
    caption->setBuddy(c.control);
    grid->addWidget(caption, c.row, c.column);
    if (c.control == DBMemoAciklama)
      grid->addWidget(c.control, c.row, 1, 1, 3);
    else
      grid->addWidget(c.control, c.row, c.column + 1);
  }
  layout->addLayout(grid);
  resize(900, 480);

  // The fields take typing only after "Yeni" or "Değiştir".
  setAutoEdit(this, false);
  fillPlates();

  actions = new EntryActions(this);
  actions->setMainDataset(&v);
  actions->adoptButtons(BtnYeni, BtnKaydet, BtnDegistir, BtnSil, BtnIptal, BtnKapat);
  actions->setAction(EntryActions::New, [this] { BtnYeniClick(); });
  actions->setAction(EntryActions::Save, [this] { BtnKaydetClick(); });
  actions->setAction(EntryActions::Delete, [this] { BtnSilClick(); });
  actions->setAction(EntryActions::Close, [this] { reject(); });
  actions->afterUpdate = [this] { Buton_Durum(); };
  listener_ = v.addListener([this](DataEvent e, Field*) {
    if (e == DataEvent::StateChanged || e == DataEvent::Opened || e == DataEvent::Closed ||
        e == DataEvent::DataSetChanged)
      Buton_Durum();
  });
  Buton_Durum();
}

TFormArac_Kullanim::~TFormArac_Kullanim() {
  TableServis_Arac_Kll.removeListener(listener_);
  DBGrid1->setDataset(nullptr);
  for (DataControl* c : std::initializer_list<DataControl*>{
           DBComboBoxPlakasi, DBEditYol_Cikis_Zmn, DBEditYol_Cikis_Mahali, DBEditBaslangic_Km, DBEditVaris_Yeri,
           DBEditVaris_Zmn, DBEditGeri_Dns_Bas_Zmn, DBEditGeri_Dns_Zmn, DBEditGeri_Donus_Yeri, DBEditBitis_Km,
           DBEditYapilan_Km, DBMemoAciklama, DBEditSebep})
    c->bind(nullptr);
}

// The plates of every trip so far, read once as the window is made.
void TFormArac_Kullanim::fillPlates() {
  guard([this] {
    Connection& c = form.connection();
    QStringList plates;
    QSqlQuery& q = c.run(L("Select Plakasi From Servis_Arac_Kll Group By Plakasi"), {});
    while (q.next())
      if (!q.value(0).isNull()) plates << q.value(0).toString();
    c.release(q);
    DBComboBoxPlakasi->addItems(plates);
  });
}

void TFormArac_Kullanim::Buton_Durum() {
  Dataset& v = TableServis_Arac_Kll;
  const bool editing = v.editing();
  const bool browsing = v.active() && !editing;
  const bool any = browsing && !v.isEmpty();
  // A trip belongs to a saved form: without one nothing new is typed.
  BtnYeni->setEnabled(browsing && form.kayitNo() > 0);
  BtnDegistir->setEnabled(any);
  BtnSil->setEnabled(any);
  BtnKapat->setEnabled(!editing);
  BtnKaydet->setEnabled(editing);
  BtnIptal->setEnabled(editing);
  DBGrid1->setEnabled(!editing);
}

void TFormArac_Kullanim::BtnYeniClick() {
  Dataset& v = TableServis_Arac_Kll;
  if (form.kayitNo() <= 0) return;
  v.append();
  // A rule of the list may leave it otherwise: once more from the start.
  if (v.state() != DatasetState::Insert) {
    if (v.editing()) v.cancel();
    v.append();
  }
  DBComboBoxPlakasi->setFocus();
}

void TFormArac_Kullanim::BtnKaydetClick() {
  Dataset& v = TableServis_Arac_Kll;
  // The form's follow-ups read the list again, which may take the focus
  // from the field that had it: it stays with the window.
  const dialogs::FocusKeeper keep(this);
  DataControl::commitFocused();
  if (!v.editing()) return;
  if (textOf(v, L("Plakasi")).trimmed().isEmpty()) {
    dialogs::warning(L("Lütfen Servise Çıkan Araç Plakasını Belirtiniz..."), L("Plaka Belirtimi"));
    DBComboBoxPlakasi->setFocus();
    return;
  }
  try {
    v.post();
  } catch (const Abort&) {
    // The form refuses a start above the end: the end is to be corrected.
    if (v.editing()) DBEditBitis_Km->setFocus();
    throw;
  }
}

void TFormArac_Kullanim::BtnSilClick() {
  Dataset& v = TableServis_Arac_Kll;
  if (!v.active() || v.isEmpty() || v.editing()) return;
  const dialogs::FocusKeeper keep(this);
  if (dialogs::question(L("Aktif Araç Kaydını Silmek İstediğinize Eminmisiniz...?"), L("Kayıt Silme")) ==
      dialogs::Answer::No)
    return;
  v.deleteRecord();
}

void TFormArac_Kullanim::done(int result) {
  Dataset& v = TableServis_Arac_Kll;
  if (v.editing()) guard([&v] { v.cancel(); });
  QDialog::done(result);
}

// ---------------------------------------------------------------------------

void registerArac_KullanimWindows() {
  // Each over the repair form of its owner (or of a window above it); with
  // none, nothing opens.
  windows::registerWindow(L("TFormArac_Kullanim"), [](const WindowRequest& request) -> QWidget* {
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
    if (!servis.active() || servis.isEmpty() || servis.state() != DatasetState::Browse ||
        valueOf(servis, L("Kayit_no")).toLongLong() <= 0)
      return nullptr;
    return new TFormeknik_Mesai(*form, request.owner);
  });
  windows::registerWindow(L("TFormAriza_Giderleri"), [](const WindowRequest& request) -> QWidget* {
    Ariza_Formu* form = arizaFormu(request.owner);
    if (!form) return nullptr;
    return new TFormAriza_Giderleri(*form, request.owner);
  });
}
