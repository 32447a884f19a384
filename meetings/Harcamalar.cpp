/*
 * Lets the user enter, change and delete the expenses of the meeting shown in a meeting window. It
 * borrows the shared dataset DataModule2->TableHarcamalar: the constructor notes its statement and
 * open state and points it at this meeting, and the destructor puts both back. In between, a
 * listener on the dataset keeps the buttons and the expense account's name in step with the
 * record. Saving and deleting also refresh the meeting window's own expense dataset, which is a
 * separate one.
 */
#include "meetings/Harcamalar.h"

#include <QDate>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QToolButton>
#include <QVBoxLayout>

#include "data/DataModule2.h"
#include "data/Fields.h"
#include "meetings/Gorusme.h"
#include "platform/DataControls.h"
#include "platform/Database.h"
#include "platform/Dataset.h"
#include "platform/Dialogs.h"
#include "platform/EntryForm.h"
#include "platform/FocusKeeper.h"
#include "platform/Frame.h"
#include "platform/NamedControls.h"
#include "platform/WindowRegistry.h"

namespace {

// An expense's Sira_No holds the key of its meeting, and the parameter Kayit_No is that meeting
// key. The expense's own Kayit_No is another number, the one harcamaFisi looks for.
const QString& hrcSql() {
  static const QString s = QStringLiteral("Select * From Gorusme_Harc Where Sira_No=:Kayit_No");
  return s;
}

// Returns 0 when no meeting is current; BitBtnYeniClick takes that as a reason not to start an
// expense.
qint64 hrcGorusmeNo(Gorusme& g) {
  Dataset& m = g.TableGorusme;
  if (!m.active() || m.isEmpty()) return 0;
  return valueOf(m, L("Kayit_no")).toLongLong();
}

}  // namespace

// Describes the voucher made from an expense, or returns an empty text when there is none, so
// callers use it as a yes or no as well. With several vouchers the lowest number is named.
QString harcamaFisi(Connection& c, qint64 kayitNo) {
  if (kayitNo <= 0) return {};
  QString fis;
  // The left join keeps a voucher line whose header row is absent. Gid_Kal is compared as trimmed
  // text, which is why the key is passed as a string.
  QSqlQuery& q = c.run(L("Select a.Makbuz_No, m.Islem_Turu From Taksilat_Alt a "
                         "Left Join TahsilatMak m On m.Kayit_No=a.Makbuz_No "
                         "Where a.Gid_Islem_Tur=:tur and Trim(a.Gid_Kal)=:no Order By a.Makbuz_No"),
                       {{L("tur"), L("Harcamalar")}, {L("no"), QString::number(kayitNo)}});
  if (q.next()) {
    const QString tur = q.value(1).toString().trimmed();
    // Voucher 12 reads "Fiş No: 12", followed by " - " and its kind when the header has one.
    fis = L("Fiş No: ") + QString::number(q.value(0).toLongLong()) + (tur.isEmpty() ? QString() : L(" - ") + tur);
  }
  // The query is handed back to the connection, so its values must be read before this.
  c.release(q);
  return fis;
}

TFormHarcamalar::TFormHarcamalar(Gorusme& g, QWidget* parent) : QDialog(parent), gorusme(g) {
  setObjectName(L("FormHarcamalar"));
  setWindowTitle(L("Harcamalar"));
  Dataset& h = DataModule2->TableHarcamalar;

  DBEditCari_Kod = new DBEdit(this);
  DBEditCari_Kod->setObjectName(L("DBEditCari_Kod"));
  SpeedButton1 = speedButton(this, "SpeedButton1", L("..."), L("Genel Gider Ara"));
  EditGider = readOnlyEdit(this, "EditGider");
  DBDateEditTarih = new DBDateEdit(this);
  DBDateEditTarih->setObjectName(L("DBDateEditTarih"));
  DBEditHarcama = new DBNumberEdit(this);
  DBEditHarcama->setObjectName(L("DBEditHarcama"));
  DBLookupComboHarcama_Dov = new DBLookupCombo(this);
  DBLookupComboHarcama_Dov->setObjectName(L("DBLookupComboHarcama_Dov"));
  DBMemoAciklama = new DBMemo(this);
  DBMemoAciklama->setObjectName(L("DBMemoAciklama"));
  DBMemoAciklama->setFixedHeight(70);

  auto* grid = new QGridLayout;
  int row = 0;
  // Adds a captioned row to the grid and moves the row counter on, so the order of the calls is
  // the order on screen.
  auto satir = [&](const char* name, const char* caption, QWidget* control, QWidget* extra = nullptr) {
    QLabel* label = namedLabel(this, name, L(caption));
    label->setBuddy(control);
    grid->addWidget(label, row, 0);
    if (extra) {
      auto* box = new QHBoxLayout;
      box->addWidget(control, 1);
      box->addWidget(extra);
      grid->addLayout(box, row, 1);
    } else {
      grid->addWidget(control, row, 1);
    }
    ++row;
  };
  satir("Label1", "Cari Kod", DBEditCari_Kod, SpeedButton1);
  satir("Label2", "G. Gider", EditGider);
  satir("Label3", "Tarih", DBDateEditTarih);
  satir("Label4", "Miktar", DBEditHarcama, DBLookupComboHarcama_Dov);
  satir("Label5", "Açıklama", DBMemoAciklama);
  grid->setColumnStretch(1, 1);

  auto* bar = new QHBoxLayout;
  BitBtnYeni = namedButton(this, "BitBtnYeni", L("&Yeni"));
  BitBtnKaydet = namedButton(this, "BitBtnKaydet", L("&Kaydet"));
  BitBtnDegistir = namedButton(this, "BitBtnDegistir", L("&Değiştir"));
  BitBtnSil = namedButton(this, "BitBtnSil", L("&Sil"));
  BitBtnIptal = namedButton(this, "BitBtnIptal", L("&İptal"));
  BitBtnKapat = namedButton(this, "BitBtnKapat", L("&Kapat"));
  for (QPushButton* b : {BitBtnYeni, BitBtnKaydet, BitBtnDegistir, BitBtnSil, BitBtnIptal, BitBtnKapat})
    bar->addWidget(b);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addLayout(bar);
  resize(520, 260);

  // The shared expense dataset on the meeting's expenses; given back as it
  // was when the window closes.
  eskiSql_ = h.sql();
  eskiAcik_ = h.active();
  guard([&] {
    Dataset& para = DataModule2->TablePara;
    if (!para.active()) para.open();
    // An edit still pending on the shared dataset is dropped before its statement is replaced.
    if (h.editing()) h.cancel();
    h.setSql(hrcSql());
    h.setParam(L("Kayit_No"), hrcGorusmeNo(gorusme));
    h.open();
    h.last();
  });
  DBLookupComboHarcama_Dov->setList(&DataModule2->TablePara, L("Kisaltma"), L("Kisaltma"));
  DBEditCari_Kod->bind(&h, L("Cari_Kod"));
  DBDateEditTarih->bind(&h, L("Tarih"));
  DBEditHarcama->bind(&h, L("Harcama"));
  DBLookupComboHarcama_Dov->bind(&h, L("Harcama_Dov"));
  DBMemoAciklama->bind(&h, L("Harcama_Acik"));

  setAutoEdit(this, false);
  actions = new EntryActions(this);
  actions->setMainDataset(&h);
  // All six buttons are handed over, but "Değiştir" and "İptal" get no handler of this window
  // below and stay with EntryActions.
  actions->adoptButtons(BitBtnYeni, BitBtnKaydet, BitBtnDegistir, BitBtnSil, BitBtnIptal, BitBtnKapat);
  actions->setAction(EntryActions::New, [this] { BitBtnYeniClick(); });
  actions->setAction(EntryActions::Save, [this] { BitBtnKaydetClick(); });
  actions->setAction(EntryActions::Delete, [this] { BitBtnSilClick(); });
  actions->setAction(EntryActions::Close, [this] { reject(); });
  actions->afterUpdate = [this] { Buton_Durum(); };
  connectGuarded(SpeedButton1, &QToolButton::clicked, this, [this] { Gider_Sec(); });
  listener_ = h.addListener([this](DataEvent e, Field* f) {
    if (e == DataEvent::StateChanged || e == DataEvent::Opened || e == DataEvent::Closed ||
        e == DataEvent::DataSetChanged)
      Buton_Durum();
    // giderAdi runs a query, so it is limited to events that can change the account shown: typing
    // an amount triggers none, a change of Cari_Kod does.
    if (e != DataEvent::StateChanged && e != DataEvent::Closed &&
        (e != DataEvent::FieldChanged || (f && f->fieldName().compare(L("Cari_Kod"), Qt::CaseInsensitive) == 0)))
      guard([this] { giderAdi(); });
  });
  // The dataset was opened before the listener was attached, so the first name and button states
  // are set by hand.
  giderAdi();
  Buton_Durum();
}

// The dataset outlives this window, so the listener, the callback and the bindings are cut first;
// restoring the statement would otherwise raise events into controls that are going away.
TFormHarcamalar::~TFormHarcamalar() {
  Dataset& h = DataModule2->TableHarcamalar;
  h.removeListener(listener_);
  if (actions) actions->afterUpdate = nullptr;
  for (DataControl* c : std::initializer_list<DataControl*>{DBEditCari_Kod, DBDateEditTarih, DBEditHarcama,
                                                           DBLookupComboHarcama_Dov, DBMemoAciklama})
    c->bind(nullptr);
  guard([&] {
    if (h.editing()) h.cancel();
    // A dataset that stood on the whole table is set back by table name, any other by its
    // statement.
    if (eskiSql_ == L("SELECT * FROM Gorusme_Harc"))
      h.setTableName(L("Gorusme_Harc"));
    else
      h.setSql(eskiSql_);
    if (eskiAcik_) h.open();
  });
}

// Three states: browsing allows new, change, delete and close; editing allows save, cancel and the
// account picker; a closed dataset leaves only "Kapat". An empty list still enables "Sil", so its
// handler checks for a record itself.
void TFormHarcamalar::Buton_Durum() {
  Dataset& h = DataModule2->TableHarcamalar;
  const bool editing = h.editing();
  const bool browsing = h.active() && !editing;
  BitBtnYeni->setEnabled(browsing);
  BitBtnDegistir->setEnabled(browsing);
  BitBtnSil->setEnabled(browsing);
  BitBtnKapat->setEnabled(!editing);
  BitBtnKaydet->setEnabled(editing);
  BitBtnIptal->setEnabled(editing);
  SpeedButton1->setEnabled(editing);
}

// An appended record counts even if the list is otherwise empty. A blank or unknown code clears
// the box, so the name of the previous record does not linger.
void TFormHarcamalar::giderAdi() {
  Dataset& h = DataModule2->TableHarcamalar;
  QString ad;
  const QString kod = h.active() && (h.editing() || !h.isEmpty()) ? textOf(h, L("Cari_Kod")).trimmed() : QString();
  if (!kod.isEmpty()) {
    Connection& c = gorusme.connection();
    QSqlQuery& q = c.run(L("Select Genel_Gider From Genel_Gider Where Cari_Kod=:k"), {{L("k"), kod}});
    if (q.next()) ad = q.value(0).toString();
    c.release(q);
  }
  EditGider->setText(ad);
}

void TFormHarcamalar::gorusmeyeBildir() {
  Dataset& d = gorusme.TableHarcamalar;
  // Skipped while that dataset is closed or being edited, so a refresh does not disturb an entry
  // in progress there.
  if (d.active() && !d.editing()) d.requery();
}

void TFormHarcamalar::BitBtnYeniClick() {
  Dataset& h = DataModule2->TableHarcamalar;
  const qint64 no = hrcGorusmeNo(gorusme);
  if (no <= 0 || !h.active() || h.editing()) return;
  h.append();
  // Ties the expense to its meeting; without it the row would not match the statement this window
  // reads.
  h.field(L("Sira_No")).setValue(no);
  h.field(L("Tarih")).setValue(QDateTime(QDate::currentDate(), QTime(0, 0)));
  h.field(L("Harcama_Dov")).setValue(setting(L("Islem_Kur")));
  // The picker opens at once. Leaving it without a choice keeps the new record in edit with no
  // account, and saving then refuses it.
  Gider_Sec();
  DBEditHarcama->setFocus();
}

void TFormHarcamalar::Gider_Sec() {
  Dataset& h = DataModule2->TableHarcamalar;
  if (!h.editing()) return;
  const QVariantMap row = windows::pickRow(L("TFormGenel_Gider_Ara"), this);
  // The editing state is checked again because it may have changed while the picker was open.
  // Setting the code below makes the listener look up the name.
  if (row.isEmpty() || !h.editing()) return;
  h.field(L("Cari_Kod")).setValue(row.value(L("Cari_Kod")).toString());
}

void TFormHarcamalar::BitBtnKaydetClick() {
  Dataset& h = DataModule2->TableHarcamalar;
  const dialogs::FocusKeeper keep(this);
  // Brings a value still being typed into its field; the checks below read the fields, not the
  // boxes.
  DataControl::commitFocused();
  if (!h.editing()) return;
  // An expense without its account or with no amount stays typed, the
  // focus on the box to fill.
  if (textOf(h, L("Cari_Kod")).trimmed().isEmpty()) {
    DBEditCari_Kod->setFocus();
    return;
  }
  // Zero and negative amounts are refused alike: 0 and -5 stay in the box, 0.01 is saved.
  if (!(numberOf(h, L("Harcama")) > 0)) {
    DBEditHarcama->setFocus();
    return;
  }
  h.post();
  gorusmeyeBildir();
}

void TFormHarcamalar::BitBtnSilClick() {
  Dataset& h = DataModule2->TableHarcamalar;
  if (!h.active() || h.editing() || h.isEmpty()) return;
  const dialogs::FocusKeeper keep(this);
  // This is the expense's own key, the value voucher lines refer to. The voucher check precedes
  // the question, so the user is not asked about a deletion that will be refused.
  const qint64 no = valueOf(h, L("Kayit_No")).toLongLong();
  // A voucher line was made from this expense: deleting the line deletes
  // the expense, not the other way round.
  if (const QString fis = harcamaFisi(gorusme.connection(), no); !fis.isEmpty()) {
    dialogs::warning(L("Bu Harcamadan Fiş Kesilmiştir (") + fis +
                         L("). Harcamayı Silmek İçin Fişteki Satırını Siliniz...!"),
                     L("Kayıt Sil"));
    return;
  }
  if (dialogs::question(L("Aktif Kaydı Silmek İstediğinize Eminmisiniz...?"), L("Kayıt Sil")) != dialogs::Answer::Yes)
    return;
  h.deleteRecord();
  gorusmeyeBildir();
}

// "Kapat" is disabled during an edit, but Esc and the title bar still lead here, so a pending
// entry is dropped and the shared dataset is not left in edit.
void TFormHarcamalar::done(int result) {
  Dataset& h = DataModule2->TableHarcamalar;
  if (h.editing()) guard([&] { h.cancel(); });
  QDialog::done(result);
}
