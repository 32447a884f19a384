#include "service/Teknik_Mesai.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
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

TFormeknik_Mesai::TFormeknik_Mesai(Ariza_Formu& f, QWidget* parent)
    : QDialog(parent), form(f), TableTeknik_Personel_Mesai(f.TableTeknik_Personel_Mesai) {
  setObjectName(L("Formeknik_Mesai"));
  setWindowTitle(L("Teknik Mesai"));
  Dataset& m = TableTeknik_Personel_Mesai;
  guard([&] {
    if (!m.active()) m.open();
  });
  for (const char* name : {"Bas_Zamani", "Bit_Zamani"})
    if (Field* field = m.findField(QLatin1String(name))) field->displayFormat = L("dd.mm.yyyy hh:nn");

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(6, 6, 6, 6);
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
      DBGrid1->makeColumn(L("PErsonel_no"), L("Personel No"), 105),
      DBGrid1->makeColumn(L("Personel_Adi"), L("Personel"), 160),
      DBGrid1->makeColumn(L("Hizmet_Yeri"), L("Mesai Yeri"), 120),
      zaman(L("Bas_Zamani"), L("Başlangıç Zamanı")),
      zaman(L("Bit_Zamani"), L("Bitiş Zamanı")),
  });
  DBGrid1->setReadOnly(true);
  DBGrid1->setDataset(&m);
  layout->addWidget(DBGrid1, 1);

  DBEditPErsonel_no = new DBEdit(this);
  SpeedButtonPersonel = speedButton(this, "SpeedButtonPersonel", L("..."), L("Personel Ara"));
  DBEditPersonel_Adi = new DBEdit(this);
  DBEditHizmet_Yeri = new DBEdit(this);
  DBEditBas_Zamani = new DBEdit(this);
  DBEditBit_Zamani = new DBEdit(this);
  DBMemoAciklama = new DBMemo(this);
  DBMemoAciklama->setFixedHeight(60);
  const struct {
    QWidget* control;
    DataControl* data;
    const char* name;
    const char* field;
    const char* caption;
  } fields[] = {
      {DBEditPErsonel_no, DBEditPErsonel_no, "DBEditPErsonel_no", "PErsonel_no", "Personel No"},
      {DBEditPersonel_Adi, DBEditPersonel_Adi, "DBEditPersonel_Adi", "Personel_Adi", "Personel Adı"},
      {DBEditHizmet_Yeri, DBEditHizmet_Yeri, "DBEditHizmet_Yeri", "Hizmet_Yeri", "Mesai Yeri"},
      {DBEditBas_Zamani, DBEditBas_Zamani, "DBEditBas_Zamani", "Bas_Zamani", "Başlangıç Zamanı"},
      {DBEditBit_Zamani, DBEditBit_Zamani, "DBEditBit_Zamani", "Bit_Zamani", "Bitiş Zamanı"},
      {DBMemoAciklama, DBMemoAciklama, "DBMemoAciklama", "Aciklama", "Açıklama"},
  };
  auto* grid = new QGridLayout;
  grid->setColumnStretch(1, 1);
  int row = 0;
  for (const auto& c : fields) {
    c.control->setObjectName(L(c.name));
    c.data->bind(&m, L(c.field));
    QLabel* caption = namedLabel(this, nullptr, L(c.caption));
    caption->setObjectName(L("Label%1").arg(row + 1));
    caption->setBuddy(c.control);
    grid->addWidget(caption, row, 0);
    if (c.control == DBEditPErsonel_no) {
      auto* staff = new QHBoxLayout;
      staff->addWidget(c.control, 1);
      staff->addWidget(SpeedButtonPersonel);
      grid->addLayout(staff, row, 1);
    } else {
      grid->addWidget(c.control, row, 1);
    }
    ++row;
  }
  layout->addLayout(grid);
  resize(780, 440);

  setAutoEdit(this, false);
  actions = new EntryActions(this);
  actions->setMainDataset(&m);
  actions->adoptButtons(BtnYeni, BtnKaydet, BtnDegistir, BtnSil, BtnIptal, BtnKapat);
  actions->setAction(EntryActions::New, [this] { BtnYeniClick(); });
  actions->setAction(EntryActions::Save, [this] { BtnKaydetClick(); });
  actions->setAction(EntryActions::Delete, [this] { BtnSilClick(); });
  actions->setAction(EntryActions::Close, [this] { reject(); });
  actions->afterUpdate = [this] { Buton_Durum(); };
  connectGuarded(SpeedButtonPersonel, &QToolButton::clicked, this, [this] { Personel_Sec(); });
  listener_ = m.addListener([this](DataEvent e, Field*) {
    if (e == DataEvent::StateChanged || e == DataEvent::Opened || e == DataEvent::Closed ||
        e == DataEvent::DataSetChanged)
      Buton_Durum();
  });
  Buton_Durum();
}

TFormeknik_Mesai::~TFormeknik_Mesai() {
  TableTeknik_Personel_Mesai.removeListener(listener_);
  DBGrid1->setDataset(nullptr);
  for (DataControl* c : std::initializer_list<DataControl*>{DBEditPErsonel_no, DBEditPersonel_Adi, DBEditHizmet_Yeri,
                                                             DBEditBas_Zamani, DBEditBit_Zamani, DBMemoAciklama})
    c->bind(nullptr);
}

// The periods belong to a saved service row.
bool TFormeknik_Mesai::serviceSaved() const {
  Dataset& s = form.TableTeknik_Servis;
  return s.active() && !s.isEmpty() && s.state() == DatasetState::Browse &&
         valueOf(s, L("Kayit_no")).toLongLong() > 0;
}

void TFormeknik_Mesai::Buton_Durum() {
  Dataset& m = TableTeknik_Personel_Mesai;
  const bool editing = m.editing();
  const bool browsing = m.active() && !editing;
  const bool any = browsing && !m.isEmpty();
  BtnYeni->setEnabled(browsing && serviceSaved());
  BtnDegistir->setEnabled(any);
  BtnSil->setEnabled(any);
  BtnKapat->setEnabled(!editing);
  BtnKaydet->setEnabled(editing);
  BtnIptal->setEnabled(editing);
  SpeedButtonPersonel->setEnabled(editing);
  DBGrid1->setEnabled(!editing);
}

void TFormeknik_Mesai::BtnYeniClick() {
  Dataset& m = TableTeknik_Personel_Mesai;
  if (!serviceSaved()) return;
  m.append();
  DBEditPErsonel_no->setFocus();
  Personel_Sec();
}

void TFormeknik_Mesai::Personel_Sec() {
  Dataset& m = TableTeknik_Personel_Mesai;
  if (!m.editing()) return;
  const QVariantMap row = windows::pickRow(L("TFormPersonelAra"), this);
  if (row.isEmpty() || !m.editing()) return;
  m.field(L("PErsonel_no")).setValue(row.value(L("Eleman_Kodu")).toString());
  m.field(L("Personel_Adi"))
      .setValue(QString(row.value(L("Eleman_Adi")).toString() + L(" ") + row.value(L("Eleman_Soyadi")).toString()));
}

void TFormeknik_Mesai::BtnKaydetClick() {
  Dataset& m = TableTeknik_Personel_Mesai;
  // The form's follow-ups read the list again, which may take the focus
  // from the field that had it: it stays with the window.
  const dialogs::FocusKeeper keep(this);
  DataControl::commitFocused();
  if (!m.editing()) return;
  if (textOf(m, L("PErsonel_no")).trimmed().isEmpty()) {
    dialogs::warning(L("Lütfen Arızada Çalışan Personelli Belirtiniz..."), L("Personel Belirtimi"));
    DBEditPErsonel_no->setFocus();
    return;
  }
  try {
    m.post();
  } catch (const Abort&) {
    // The form refuses a start after the end: the end is to be corrected.
    if (m.editing()) DBEditBit_Zamani->setFocus();
    throw;
  }
}

void TFormeknik_Mesai::BtnSilClick() {
  Dataset& m = TableTeknik_Personel_Mesai;
  if (!m.active() || m.isEmpty() || m.editing()) return;
  const dialogs::FocusKeeper keep(this);
  if (dialogs::question(L("Aktif Mesai Kaydını Silmek İstediğinize Eminmisiniz...?"), L("Kayıt Silme")) ==
      dialogs::Answer::No)
    return;
  m.deleteRecord();
}

void TFormeknik_Mesai::done(int result) {
  Dataset& m = TableTeknik_Personel_Mesai;
  if (m.editing()) guard([&m] { m.cancel(); });
  QDialog::done(result);
}
