/*
 * Shows and changes the charge and payment fields of the repair form's header through controls
 * bound straight to that dataset, so the window keeps no copy of a value. The constructor reads
 * the choice lists from the database, then builds four groups with small lambdas that create, name
 * and bind the boxes. The header's editing state steers the rest: BitBtn1Click switches it, a
 * service pick starts it when needed, and a listener keeps the button's caption in step with it.
 * The destructor must detach that listener before the controls go.
 */
#include "service/Ariza_Odeme.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSqlQuery>
#include <QVBoxLayout>

#include "data/Fields.h"
#include "data/StockPick.h"
#include "platform/DataControls.h"
#include "platform/Database.h"
#include "platform/Dataset.h"
#include "platform/Frame.h"
#include "platform/NamedControls.h"
#include "service/Ariza_Formu.h"

namespace {

// A total the form computes: shown, never typed.
class OdmShownNumber : public DBNumberEdit {
 public:
  // Click focus takes the box out of the Tab order, so Tab runs through the boxes that can be
  // typed in; a click can still focus it.
  explicit OdmShownNumber(QWidget* parent) : DBNumberEdit(parent) { setFocusPolicy(Qt::ClickFocus); }

 protected:
  // The caller's two flags are dropped. The first becomes whether a dataset is bound and open, the
  // second is fixed at false, so the header going into editing does not open this box for typing.
  void showState(bool, bool) override { DBNumberEdit::showState(dataset() && dataset()->active(), false); }
};

// The text counterpart of OdmShownNumber, with the same two rules, for the currencies and the
// service codes.
class OdmShownText : public DBEdit {
 public:
  explicit OdmShownText(QWidget* parent) : DBEdit(parent) { setFocusPolicy(Qt::ClickFocus); }

 protected:
  void showState(bool, bool) override { DBEdit::showState(dataset() && dataset()->active(), false); }
};

// Collects the first column of a query without parameters, in the query's own order; no rows give
// an empty list.
QStringList odmColumn(Connection& c, const char* sql) {
  QStringList out;
  QSqlQuery& q = c.run(QLatin1String(sql), {});
  while (q.next()) out << q.value(0).toString();
  // The query is borrowed from the connection by reference, so it is handed back once the rows are
  // read and must not be used after this.
  c.release(q);
  return out;
}

}  // namespace

TFormAriza_Odeme::TFormAriza_Odeme(Ariza_Formu& arizaFormu, QWidget* parent) : QDialog(parent), form(arizaFormu) {
  setObjectName(QStringLiteral("FormAriza_Odeme"));
  setWindowTitle(QStringLiteral("Arıza Ödeme"));
  // The boxes take typing only once the toggle started the change.
  setAutoEdit(this, false);
  resize(780, 600);
  Dataset& h = form.TableAriza_Form;

  // This and the next helpers set the caller's member through the reference and also return the
  // box, so creating it and placing it in a grid fit in one expression.
  const auto shown = [&](DBNumberEdit*& e, const char* name, const char* field) {
    e = new OdmShownNumber(this);
    e->setObjectName(QLatin1String(name));
    e->bind(&h, QLatin1String(field));
    e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    e->setMinimumWidth(110);
    return e;
  };
  const auto number = [&](DBNumberEdit*& e, const char* name, const char* field) {
    e = new DBNumberEdit(this);
    e->setObjectName(QLatin1String(name));
    e->bind(&h, QLatin1String(field));
    e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    e->setMinimumWidth(90);
    return e;
  };
  // With typed false the box is the display-only class. Both kinds are held as DBEdit, so the
  // members need no separate type.
  const auto text = [&](DBEdit*& e, const char* name, const char* field, bool typed) {
    e = typed ? new DBEdit(this) : new OdmShownText(this);
    e->setObjectName(QLatin1String(name));
    e->bind(&h, QLatin1String(field));
    return e;
  };
  // The items go in before the bind, so the choices are already there when the header's value is
  // first shown.
  const auto list = [&](DBComboBox*& c, const char* name, const char* field, const QStringList& items) {
    c = new DBComboBox(this);
    c->setObjectName(QLatin1String(name));
    c->addItems(items);
    c->bind(&h, QLatin1String(field));
    return c;
  };
  // Captions hold Turkish letters and are read as UTF-8; the control and field names are plain
  // ASCII, so QLatin1String is enough for them.
  const auto label = [this](const char* caption) { return namedLabel(this, nullptr, QString::fromUtf8(caption)); };
  const auto currency = [&]() {
    auto* e = new OdmShownText(this);
    // The number is the list's size before this box joins it: the first box ends in 1 and, with
    // seven amounts, the last in 7. All are bound to the same field and show the same currency.
    e->setObjectName(QStringLiteral("DBEditTeknik_Servis_Dov%1").arg(DBEditTeknik_Servis_Dov.size() + 1));
    e->bind(&h, QStringLiteral("Teknik_Servis_Dov"));
    e->setMaximumWidth(60);
    DBEditTeknik_Servis_Dov << e;
    return e;
  };

  Connection& c = form.connection();
  // The three lists are read once, while the window is built; a row added to these tables later
  // appears only in a newly opened window.
  const QStringList kasalar = odmColumn(c, "Select Kasa_Kodu From Kasa_Turleri Order By Kasa_Kodu");
  const QStringList paralar = odmColumn(c, "Select Kisaltma From Para Order By Kisaltma");
  const QStringList oranlar = odmColumn(c, "Select Kdv_Orani From Kdv Order By Kdv_Orani");
  const QStringList durumlar{QStringLiteral("Dahil"), QStringLiteral("Dahil Değil")};

  auto* layout = new QVBoxLayout(this);

  // What the form charges.
  auto* tutar = new QGroupBox(QStringLiteral("Arıza Tutarı"), this);
  tutar->setObjectName(QStringLiteral("GroupBoxTutar"));
  auto* tg = new QGridLayout(tutar);
  int r = 0;
  const auto amountRow = [&](int row, int col, const char* caption, DBNumberEdit*& e, const char* name,
                             const char* field) {
    // An amount fills three neighbouring columns: caption, box, currency. One starting at column 0
    // takes 0 to 2, its neighbour starting at 3 takes 3 to 5.
    tg->addWidget(label(caption), row, col);
    tg->addWidget(shown(e, name, field), row, col + 1);
    tg->addWidget(currency(), row, col + 2);
  };
  amountRow(r, 0, "Arıza Ücreti", DBEditServis_Ucr, "DBEditServis_Ucr", "Servis_Ucr");
  amountRow(r, 3, "Servis Toplamı", DBEditTeknik_Servis_Bedeli, "DBEditTeknik_Servis_Bedeli", "Teknik_Servis_Bedeli");
  // The first call of a pair moves to the next grid row with ++r and the second stays on it. Here
  // r becomes 1; the total is reached at 3.
  amountRow(++r, 0, "Servis Kdv", DBEditServis_Kdv, "DBEditServis_Kdv", "Servis_Kdv");
  amountRow(r, 3, "Servis Tutar", DBEditServis_Tutar, "DBEditServis_Tutar", "Servis_Tutar");
  amountRow(++r, 0, "İşçilik", DBEditSrv_Ucreti, "DBEditSrv_Ucreti", "Srv_Ucreti");
  amountRow(r, 3, "Yol", DBEditYol_Ucreti, "DBEditYol_Ucreti", "Yol_Ucreti");
  amountRow(++r, 0, "Toplam Ücret", DBEditToplam_Bedel, "DBEditToplam_Bedel", "Toplam_Bedel");
  tg->addWidget(label("Para Birimi"), r, 3);
  // The choice is bound to Servis_Ucr_Doviz, while the boxes beside the amounts show
  // Teknik_Servis_Dov. Nothing in this window links the two fields.
  tg->addWidget(list(DBComboBoxServis_Ucr_Doviz, "DBComboBoxServis_Ucr_Doviz", "Servis_Ucr_Doviz", paralar), r, 4);
  tg->setColumnStretch(1, 1);
  tg->setColumnStretch(4, 1);
  layout->addWidget(tutar);

  // The advance and what is left.
  auto* odeme = new QGroupBox(QStringLiteral("Ödeme"), this);
  odeme->setObjectName(QStringLiteral("GroupBoxOdeme"));
  auto* og = new QGridLayout(odeme);
  og->addWidget(label("Kasa Kodu"), 0, 0);
  og->addWidget(list(DBComboBoxKasa_Kodu, "DBComboBoxKasa_Kodu", "Kasa_Kodu", kasalar), 0, 1);
  og->addWidget(label("Peşinat Bedeli"), 1, 0);
  og->addWidget(number(DBEditPesinat_Ucr, "DBEditPesinat_Ucr", "Pesinat_Ucr"), 1, 1);
  og->addWidget(list(DBComboBoxPesinat_Ucr_Doviz, "DBComboBoxPesinat_Ucr_Doviz", "Pesinat_Ucr_Doviz", paralar), 1, 2);
  og->addWidget(label("Vade Tarihi"), 0, 3);
  DBDateEditKalan_Vade_Tar = new DBDateEdit(this);
  DBDateEditKalan_Vade_Tar->setObjectName(QStringLiteral("DBDateEditKalan_Vade_Tar"));
  DBDateEditKalan_Vade_Tar->bind(&h, QStringLiteral("Kalan_Vade_Tar"));
  og->addWidget(DBDateEditKalan_Vade_Tar, 0, 4);
  og->addWidget(label("Kalan Ücreti"), 1, 3);
  og->addWidget(number(DBEditKalan_Ucr, "DBEditKalan_Ucr", "Kalan_Ucr"), 1, 4);
  og->setColumnStretch(1, 1);
  og->setColumnStretch(4, 1);
  layout->addWidget(odeme);

  // The hourly and the travel charge: worked, billed, the rate, the VAT.
  auto* saat = new QGroupBox(QStringLiteral("Servis"), this);
  saat->setObjectName(QStringLiteral("GroupBoxServis"));
  auto* sg = new QGridLayout(saat);
  // Columns: the row's name, the time worked, the time billed, the hourly
  // rate with its caption, the repair's VAT rate and state, the unit.
  int col = 1;
  // The loop puts its two headings in columns 1 and 2. Column 3 gets none, since each row has its
  // own rate caption there, and the fixed headings go on from 4.
  for (const char* caption : {"Süre", "Fatura Edilen "}) sg->addWidget(label(caption), 0, col++);
  sg->addWidget(label("Ücret"), 0, 4);
  sg->addWidget(label("Arıza Kdv"), 0, 5);
  sg->addWidget(label("Kdv Durum"), 0, 6);
  // A charge row: its fields are <prefix>_Suresi, <prefix>_Fat_Suresi and
  // <prefix>_Saat_Ucr, each box named DBEdit + its field, the rate's caption
  // Label + the rate's field, the combo boxes DBComboBox + their field.
  const auto chargeRow = [&](int row, const char* caption, const char* rateCaption, const char* unit,
                             const char* prefix, const char* vatField, const char* vatStateField,
                             DBNumberEdit*& worked, DBNumberEdit*& billed, DBNumberEdit*& rate, DBComboBox*& vat,
                             DBComboBox*& vatState) {
    const QByteArray p(prefix);
    const auto edit = [&](DBNumberEdit*& e, const QByteArray& field) {
      // For the prefix Srv and the ending _Suresi the field is Srv_Suresi and the box
      // DBEditSrv_Suresi. The joined name is a temporary that lives until number returns.
      return number(e, QByteArray("DBEdit").append(field).constData(), field.constData());
    };
    const auto combo = [&](DBComboBox*& c, const char* field, const QStringList& items) {
      return list(c, QByteArray("DBComboBox").append(field).constData(), field, items);
    };
    sg->addWidget(label(caption), row, 0);
    // append changes the array it is called on, so each name starts from a fresh copy of the
    // prefix.
    sg->addWidget(edit(worked, QByteArray(p).append("_Suresi")), row, 1);
    sg->addWidget(edit(billed, QByteArray(p).append("_Fat_Suresi")), row, 2);
    QLabel* rateLabel = label(rateCaption);
    rateLabel->setObjectName(QLatin1String(QByteArray("Label").append(p).append("_Saat_Ucr")));
    sg->addWidget(rateLabel, row, 3);
    sg->addWidget(edit(rate, QByteArray(p).append("_Saat_Ucr")), row, 4);
    // Only possible now: rate refers to the caller's member, which is null until the edit call
    // above has filled it.
    rateLabel->setBuddy(rate);
    sg->addWidget(combo(vat, vatField, oranlar), row, 5);
    sg->addWidget(combo(vatState, vatStateField, durumlar), row, 6);
    sg->addWidget(label(unit), row, 7);
  };
  // The VAT fields do not follow the prefix pattern (Servis_Kdv_O for Srv, Yol_Kdv for Yol), so
  // they are passed in full.
  chargeRow(1, "İşçilik", "Saat Servis Ücreti", "Saat", "Srv", "Servis_Kdv_O", "Servis_Kdv_Durum", DBEditSrv_Suresi,
            DBEditSrv_Fat_Suresi, DBEditSrv_Saat_Ucr, DBComboBoxServis_Kdv_O, DBComboBoxServis_Kdv_Durum);
  chargeRow(2, "Yol", "Saat Yol Ücreti", "Km", "Yol", "Yol_Kdv", "Yol_Kdv_Durum", DBEditYol_Suresi,
            DBEditYol_Fat_Suresi, DBEditYol_Saat_Ucr, DBComboBoxYol_Kdv, DBComboBoxYol_Kdv_Durum);
  layout->addWidget(saat);

  // The services the charges are invoiced under.
  auto* hizmet = new QGroupBox(QStringLiteral("Fatura"), this);
  hizmet->setObjectName(QStringLiteral("GroupBoxHizmet"));
  auto* hg = new QGridLayout(hizmet);
  SpeedButtonYol = namedButton(this, "SpeedButtonYol", QStringLiteral("Ara"));
  SpeedButtonServis = namedButton(this, "SpeedButtonServis", QStringLiteral("Ara"));
  // A service row: its code (shown) and name (typed), boxes DBEdit + field.
  const auto serviceRow = [&](int row, const char* caption, const char* prefix, DBEdit*& code, DBEdit*& name,
                              QPushButton* pick) {
    const QByteArray kod = QByteArray(prefix).append("_Hizmet_Kodu"), ad = QByteArray(prefix).append("_Hizmet_Adi");
    hg->addWidget(label(caption), row, 0);
    hg->addWidget(text(code, QByteArray("DBEdit").append(kod).constData(), kod.constData(), false), row, 1);
    hg->addWidget(text(name, QByteArray("DBEdit").append(ad).constData(), ad.constData(), true), row, 2);
    hg->addWidget(pick, row, 3);
  };
  // The travel row's fields begin with Arac, although its button and its charge fields use Yol.
  serviceRow(0, "Yol Hizmet Kodu", "Arac", DBEditArac_Hizmet_Kodu, DBEditArac_Hizmet_Adi, SpeedButtonYol);
  serviceRow(1, "Servis Hizmet Kodu", "Servis", DBEditServis_Hizmet_Kodu, DBEditServis_Hizmet_Adi, SpeedButtonServis);
  DBEditArac_Hizmet_Kodu->setMaximumWidth(140);
  DBEditServis_Hizmet_Kodu->setMaximumWidth(140);
  hg->setColumnStretch(2, 1);
  layout->addWidget(hizmet);

  auto* buttons = new QHBoxLayout;
  BitBtn1 = namedButton(this, "BitBtn1", QStringLiteral("Değiştir"));
  BitBtn2 = namedButton(this, "BitBtn2", QStringLiteral("Kapat"));
  buttons->addWidget(BitBtn1);
  buttons->addStretch(1);
  buttons->addWidget(BitBtn2);
  layout->addLayout(buttons);

  connect(BitBtn1, &QPushButton::clicked, this, [this] {
    // The caption is set again after guard, from the header's actual state, so it does not assume
    // that the click succeeded.
    guard([this] { BitBtn1Click(); }, ShowAs::Warning);
    showToggle();
  });
  connect(SpeedButtonYol, &QPushButton::clicked, this, [this] { guard([this] { SpeedButtonYolClick(); }, ShowAs::Warning); });
  connect(SpeedButtonServis, &QPushButton::clicked, this,
          [this] { guard([this] { SpeedButtonServisClick(); }, ShowAs::Warning); });
  connect(BitBtn2, &QPushButton::clicked, this, [this] { closeWindow(this); });
  // Other events are ignored because the caption depends on editing() alone. The returned number
  // is kept, as the destructor needs it to detach the listener.
  listener_ = h.addListener([this](DataEvent e, Field*) {
    if (e == DataEvent::StateChanged || e == DataEvent::Opened || e == DataEvent::Closed) showToggle();
  });
  // The listener reports later changes only; a header already in editing when the window opens
  // must start with "Kaydet".
  showToggle();
}

TFormAriza_Odeme::~TFormAriza_Odeme() {
  // Comes first because the callback uses BitBtn1, which the loop below deletes. That loop takes
  // direct children only: the layouts moved the boxes under their group boxes, so they go with
  // those and none is deleted twice.
  form.TableAriza_Form.removeListener(listener_);
  // The boxes go before the header they show changes again.
  for (QWidget* w : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) delete w;
}

void TFormAriza_Odeme::showToggle() {
  BitBtn1->setText(form.TableAriza_Form.editing() ? QStringLiteral("Kaydet") : QStringLiteral("Değiştir"));
}

void TFormAriza_Odeme::BitBtn1Click() {
  Dataset& h = form.TableAriza_Form;
  // An empty header that is in editing is one being added and may be saved; an empty one that
  // browses has nothing to change.
  if (!h.active() || (h.isEmpty() && !h.editing())) return;
  if (h.editing()) {
    // The focused box can hold text that is not in its field yet; without this step the save would
    // miss the last value typed.
    DataControl::commitFocused();
    h.post();
  } else {
    h.edit();
  }
}

void TFormAriza_Odeme::pickService(const char* codeField, const char* nameField) {
  Dataset& h = form.TableAriza_Form;
  if (!h.active() || (h.isEmpty() && !h.editing())) return;
  StockPick pick;
  pick.service = true;
  pick.owner = this;
  const QStringList codes = pickStock(pick);
  // Without a pick the header is left untouched, not even put into editing.
  if (codes.isEmpty()) return;
  // A null name turns into empty text below and replaces the former one, so an old name does not
  // stay beside a new code.
  const QVariant name = form.connection().scalar(QStringLiteral("Select Mal_Adi From Stok Where Mal_Kodu=:k"),
                                                 {{QStringLiteral("k"), codes.first()}});
  // BitBtn1Click is a toggle: called on a header already in editing, it would save instead of
  // starting the change.
  if (!h.editing()) {
    BitBtn1Click();
    showToggle();
  }
  // Both values stay unsaved in the header until the next save.
  h.field(QLatin1String(codeField)).setValue(codes.first());
  h.field(QLatin1String(nameField)).setValue(name.toString());
}

void TFormAriza_Odeme::SpeedButtonYolClick() { pickService("Arac_Hizmet_Kodu", "Arac_Hizmet_Adi"); }

void TFormAriza_Odeme::SpeedButtonServisClick() { pickService("Servis_Hizmet_Kodu", "Servis_Hizmet_Adi"); }
