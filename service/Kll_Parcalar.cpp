/*
 * Runs the modal window where the parts of one repair form are entered, directly on that form's
 * own parts dataset. The entry buttons and the grid drive this one dataset: a button appends,
 * saves, changes or deletes a part, while a double click or F5 goes through Kolon_Sec to a pick
 * whose result setPart writes into the part, left in editing. The part is then posted by the Save
 * action, or by DBGrid1Exit when the focus leaves the grid or the window closes. Two flags hold
 * that leave step back, one while a pick is open and one while it is already running.
 */
#include "service/Kll_Parcalar.h"

#include <QApplication>
#include <QDateTime>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "data/DataModule1.h"
#include "data/DataModule2.h"
#include "data/Fields.h"
#include "data/SharedWindows.h"
#include "data/StockPick.h"
#include "platform/DataGrid.h"
#include "platform/Dataset.h"
#include "platform/Dialogs.h"
#include "platform/EntryForm.h"
#include "platform/Frame.h"
#include "platform/NamedControls.h"
#include "platform/WindowRegistry.h"
#include "service/Ariza_Formu.h"
#include "service/Ariza_Penceresi.h"
#include "service/Ariza_Yazdir.h"
#include "service/Seri_No_Tara.h"
#include "service/ServiceUnits.h"

namespace {

QString kllText(Dataset& d, const char* name) { return textOf(d, QLatin1String(name)); }

// A number of days as the system writes it: no fraction when there is none.
QString kllDays(double days) { return QString::number(days, 'g', 15); }

// The days from one moment to another as calendar days and the fraction
// of a day between their times (no clock change counts).
double kllDaysBetween(const QDateTime& from, const QDateTime& to) {
  // The second term may be negative and then takes back part of a day: from the 1st at 18:00 to
  // the 3rd at 06:00 is 2 + (6 − 18) / 24 = 1.5.
  return from.date().daysTo(to.date()) +
         (to.time().msecsSinceStartOfDay() - from.time().msecsSinceStartOfDay()) / 86400000.0;
}

// The base of the modal requests here; the caller adds key, mode or extra as the window needs them
// and runs it inside picking().
WindowRequest kllModal(const char* windowClass, QWidget* owner) {
  WindowRequest r{QLatin1String(windowClass)};
  r.showing = Showing::Modal;
  r.owner = owner;
  return r;
}

}  // namespace

// Both references point into the caller's form, so the form has to outlive this window.
TFormKll_Parcalar::TFormKll_Parcalar(Ariza_Formu& arizaFormu, QWidget* parent)
    : QDialog(parent), form(arizaFormu), Parcalar(arizaFormu.TableAriza_Kll_Dgst) {
  setObjectName(QStringLiteral("FormKll_Parcalar"));
  setWindowTitle(QStringLiteral("Kullanılan/Değişen Parçalar"));
  resize(760, 420);
  // A list the form already has open is taken as it stands, on its current row; only a closed one
  // is opened.
  if (!Parcalar.active()) guard([this] { Parcalar.open(); });

  auto* layout = new QVBoxLayout(this);
  DBGrid1 = new DataGrid(this);
  DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
  // The last argument false creates the column hidden: the serials, price, currency and warranty
  // fields are in the grid but not shown at first.
  const auto column = [this](const char* field, const char* caption, int width, bool visible = true) {
    GridColumn c = DBGrid1->makeColumn(QLatin1String(field), QString::fromUtf8(caption), width, visible);
    return c;
  };
  GridColumn tip = column("Islem_Tipi", "İşlem Tipi", 90);
  tip.pickList = QStringList{QStringLiteral("Değiştir"), QStringLiteral("Sarf")};
  GridColumn kod = column("Stok_Kodu", "Stok Kodu", 110);
  // The code takes no typing and comes in through Stok_Sec, which sets name, price and currency
  // from the same stock card along with it.
  kod.readOnly = true;
  GridColumn iade = column("Iade", "Iade", 60);
  // Iade is worked out from Talep and Miktar by the form's rules, so it is not typed.
  iade.readOnly = true;
  // The warehouse is picked (F5 or a double click), never typed: where
  // stock may not go below zero only the part's warehouse rows are offered.
  GridColumn depo = column("Depo", "Depo", 90);
  depo.readOnly = true;
  GridColumn garantili = column("Garnti_Kps", "Garantili", 60, false);
  GridColumn garantiIade = column("Garanti_Iade", "İade", 60, false);
  garantili.checkBox = garantiIade.checkBox = true;
  DBGrid1->setColumns({tip, kod, column("Stok_Adi", "Stok Adı", 200), column("Talep", "Talep", 60),
                       column("Miktar", "Miktar", 60), iade, depo,
                       column("Old_Seri_Nosu", "Eski Seri No", 120, false),
                       column("New_Seri_Nosu", "Yeni Seri No", 120, false), column("Fiyat", "Fiyat", 80, false),
                       column("Doviz", "Doviz", 60, false), garantili, garantiIade});
  DBGrid1->setDataset(&Parcalar);
  layout->addWidget(DBGrid1, 1);

  auto* buttons = new QHBoxLayout;
  BitBtnYeni = namedButton(this, "BitBtnYeni", QStringLiteral("&Yeni (F8)"));
  BitBtnKaydet = namedButton(this, "BitBtnKaydet", QStringLiteral("&Kaydet (F2)"));
  BitBtnDegistir = namedButton(this, "BitBtnDegistir", QStringLiteral("&Değiştir (F7)"));
  BitBtnSil = namedButton(this, "BitBtnSil", QStringLiteral("&Sil (Ctrl+F10)"));
  BitBtnIptal = namedButton(this, "BitBtnIptal", QStringLiteral("&İptal (Esc)"));
  BitBtnKapat = namedButton(this, "BitBtnKapat", QStringLiteral("&Kapat (Esc)"));
  BitBtnTalep = namedButton(this, "BitBtnTalep", QStringLiteral("Talep Formu Çıkart"));
  for (QPushButton* b : {BitBtnYeni, BitBtnKaydet, BitBtnDegistir, BitBtnSil, BitBtnIptal}) buttons->addWidget(b);
  buttons->addStretch(1);
  buttons->addWidget(BitBtnTalep);
  buttons->addWidget(BitBtnKapat);
  layout->addLayout(buttons);

  // Created after the buttons, because adoptButtons needs them to exist. Only New, Delete, Save
  // and Change get a handler of this window.
  actions_ = new EntryActions(this);
  actions_->setMainDataset(&Parcalar);
  actions_->adoptButtons(BitBtnYeni, BitBtnKaydet, BitBtnDegistir, BitBtnSil, BitBtnIptal, BitBtnKapat);
  actions_->setAction(EntryActions::New, [this] { YeniClick(); });
  actions_->setAction(EntryActions::Delete, [this] { SilClick(); });
  // What the open cell holds is written and the cell closed before the
  // save: left open, it would put the saved part back into editing.
  actions_->setAction(EntryActions::Save, [this] {
    DBGrid1->commitEditor();
    if (Parcalar.editing()) Parcalar.post();
  });
  // The part changed stays in the grid: the focus is kept there.
  actions_->setAction(EntryActions::Change, [this] {
    Parcalar.edit();
    DBGrid1->view()->setFocus();
  });

  connect(BitBtnTalep, &QPushButton::clicked, this, [this] { guard([this] { TalepClick(); }, ShowAs::Warning); });
  connect(DBGrid1->view(), &QAbstractItemView::doubleClicked, this,
          [this] { guard([this] { Kolon_Sec(); }, ShowAs::Warning); });
  // Saves only when the focus goes from the grid to another control of this same window. A cell
  // editor counts as inside the grid, and a null target (the application losing the focus) or a
  // control of another window does not trigger it.
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
    if (old && now && inGrid(old) && !inGrid(now) && isAncestorOf(now)) DBGrid1Exit();
  });
  DBGrid1->view()->setFocus();
}

// The focus signal is cut first: taking the child widgets down can move the focus, and the handler
// would then run on a half-destroyed window. The grid is detached from the dataset last, since the
// dataset stays with the form after the window is gone.
TFormKll_Parcalar::~TFormKll_Parcalar() {
  disconnect(qApp, nullptr, this, nullptr);
  delete actions_;
  actions_ = nullptr;
  DBGrid1->setDataset(nullptr);
}

bool TFormKll_Parcalar::inGrid(const QWidget* w) const { return w == DBGrid1 || DBGrid1->isAncestorOf(w); }

// The flag makes DBGrid1Exit return at once, so a part is not posted half filled while its pick is
// open. Reset clears it also when the pick throws. Calls must not be nested: the inner one would
// clear the flag while the outer pick is still open.
int TFormKll_Parcalar::picking(const std::function<int()>& pick) {
  picking_ = true;
  struct Reset {
    bool& flag;
    ~Reset() { flag = false; }
  } reset{picking_};
  return pick();
}

// Nothing is posted here: the value waits in the part being edited until a save or until the grid
// is left, so several calls in a row fill one part.
void TFormKll_Parcalar::setPart(const char* field, const QVariant& value) {
  if (!Parcalar.editing()) Parcalar.edit();
  Parcalar.field(QLatin1String(field)).setValue(value);
}

void TFormKll_Parcalar::YeniClick() {
  // A part belongs to a saved form: one typed before its form has a key
  // would be lost.
  if (form.kayitNo() <= 0)
    throw UserError(QStringLiteral("Parça Eklemek İçin Önce Arıza Formunu Kaydediniz...!"),
                    QStringLiteral("Eksik Bilgi"));
  // The row is appended before the search, so the chosen card lands in the new part and not in the
  // one that was current.
  Parcalar.append();
  DBGrid1->view()->setFocus();
  Stok_Sec();
}

void TFormKll_Parcalar::Stok_Sec() {
  StockPick pick;
  pick.owner = this;
  QStringList codes;
  // picking() hands back only an int, so the codes leave through the capture and the 0 is not
  // used.
  picking([&] {
    codes = pickStock(pick);
    return 0;
  });
  // A cancelled search or a code without a stock card leaves the part as it was. Of several chosen
  // codes only the first is taken.
  if (codes.isEmpty()) return;
  if (!DataModule2->Stok_Bul(codes.first(), true, QStringLiteral("Mal_Kodu"))) return;
  Dataset& stok = DataModule2->TableStok;
  setPart("Stok_Kodu", kllText(stok, "Mal_Kodu"));
  setPart("Stok_Adi", kllText(stok, "Mal_Adi"));
  setPart("Fiyat", numberOf(stok, QStringLiteral("Satis_Fiyat1")));
  setPart("Doviz", kllText(stok, "Satis_Kur1"));
}

void TFormKll_Parcalar::SilClick() {
  if (!Parcalar.active() || Parcalar.isEmpty()) return;
  if (dialogs::question(QStringLiteral("Aktif Kaydı Silmek İstediğinize Eminmisiniz...?"),
                        QStringLiteral("Kayıt Silme")) != dialogs::Answer::No)
    Parcalar.deleteRecord();
}

void TFormKll_Parcalar::Eski_Seri_Sec() {
  // An empty list is turned away unless a part is just being typed into it; the other picks apply
  // the same test.
  if (!Parcalar.active() || (Parcalar.isEmpty() && !Parcalar.editing())) return;
  const QString stokKodu = kllText(Parcalar, "Stok_Kodu");
  const QString musteriNo = kllText(form.TableAriza_Form, "Musteri_no");
  WindowRequest r = kllModal("TFormSeri_No_Tara", this);
  r.key = stokKodu;
  r.mode = QStringLiteral("Iade");
  r.extra.insert(QStringLiteral("Musteri_no"), musteriNo);
  QVariant seri;
  // A cancelled pick ends here, before the part is touched. An accepted serial is kept whatever
  // the warranty check below finds.
  if (picking([&] { return windows::exec(r, &seri); }) != QDialog::Accepted) return;
  setPart("Old_Seri_Nosu", seri.toString());

  // The sale of that serial to this customer, the latest first.
  Dataset& q = DataModule1->ADOQueryYedek_Ara;
  // The query object belongs to DataModule1 and is set up anew here: closed, then given
  // connection, text and parameters before it is opened.
  q.close();
  q.setConnection(&DataModule1->ADOZNT);
  q.setSql(QStringLiteral(
      "Select Satis_Islem.Tarih From Satis_Islem,Satis_Alt,Seri_No_Yeni\n"
      "Where Satis_Alt.Islem_no=Satis_Islem.Kayit_No and Satis_Alt.Kayit_No=Seri_No_Yeni.Islem_No\n"
      "and Seri_No_Yeni.Seri_No_Yeni=:Seri_No_Yeni and Satis_Alt.Mal_Kodu=:Mal_Kodu and "
      "Satis_Islem.Musteri_no=:Musteri_No\n"
      "and Seri_No_Yeni.Islem_Tipi=:Islem_Tipi\n"
      "Order By Satis_Islem.Tarih Desc"));
  q.setParam(QStringLiteral("Seri_No_Yeni"), seri.toString());
  q.setParam(QStringLiteral("Mal_Kodu"), stokKodu);
  q.setParam(QStringLiteral("Musteri_No"), musteriNo);
  q.setParam(QStringLiteral("Islem_Tipi"), QStringLiteral("-"));
  q.open();
  // Without a recorded sale to this customer there is no date to count from, so neither the
  // warning nor the mark follows.
  if (q.isEmpty()) return;
  q.first();
  const QDateTime satis = q.field(QStringLiteral("Tarih")).asDateTime();
  if (!satis.isValid() || !DataModule2->Stok_Bul(stokKodu, true, QStringLiteral("Mal_Kodu"))) return;
  // Garanti_Suresi counts in months, and a fraction is cut off. addMonths keeps to the calendar: a
  // sale on 31 January with 1 month ends on the last day of February.
  const int ay = int(numberOf(DataModule2->TableStok, QStringLiteral("Garanti_Suresi")));
  const QDateTime bitis(satis.date().addMonths(ay), QTime(0, 0));
  // The end day itself still counts as covered: sold on 10 March 2022 with 24 months, the part is
  // marked on 10 March 2024 and the warning comes from 11 March.
  if (QDate::currentDate() > bitis.date()) {
    // The days told run from the end of the warranty at midnight to the form's Tarih, or to
    // today's midnight when the form has no valid date. An end on the 10th and a form of the 12th
    // at 12:00 give 2.5.
    QDateTime tarih = form.TableAriza_Form.field(QStringLiteral("Tarih")).asDateTime();
    if (!tarih.isValid()) tarih = QDateTime(QDate::currentDate(), QTime(0, 0));
    dialogs::warning(QStringLiteral("Garanti Süresi ") + kllDays(kllDaysBetween(bitis, tarih)) +
                         QStringLiteral(" Gün Geçmiştir"),
                     QStringLiteral("Garanti Süresi"));
  } else {
    setPart("Garnti_Kps", QStringLiteral("True"));
  }
}

// Unlike Eski_Seri_Sec the request carries only the part's code, with no mode and no customer, and
// no warranty check follows.
void TFormKll_Parcalar::Yeni_Seri_Sec() {
  if (!Parcalar.active() || (Parcalar.isEmpty() && !Parcalar.editing())) return;
  WindowRequest r = kllModal("TFormSeri_No_Tara", this);
  r.key = kllText(Parcalar, "Stok_Kodu");
  QVariant seri;
  if (picking([&] { return windows::exec(r, &seri); }) != QDialog::Accepted) return;
  setPart("New_Seri_Nosu", seri.toString());
}

void TFormKll_Parcalar::Depo_Sec() {
  if (!Parcalar.active() || (Parcalar.isEmpty() && !Parcalar.editing())) return;
  QVariant depo;
  // Only the exact text "İzin Verme" limits the choice; with any other value of the setting each
  // warehouse is offered.
  if (setting(QStringLiteral("Sifir_Alti")) != QStringLiteral("İzin Verme")) {
    // Stock may go below zero: any warehouse.
    Dataset& depolar = DataModule2->TableDepo;
    // Closed and opened again so that the search shows the warehouses as they are stored now.
    depolar.close();
    depolar.open();
    WindowRequest r =
        deReAraRequest(depolar, QStringLiteral("Depo"), QStringLiteral("Depo Ara"), QStringLiteral("Depo"), this);
    if (picking([&] { return windows::exec(r, &depo); }) != QDialog::Accepted) return;
    // When the search is accepted without handing back a value, the warehouse is read from the row
    // the table stands on.
    if (!depo.isValid()) depo = valueOf(depolar, QStringLiteral("Depo"));
  } else {
    // Only the warehouses that keep a stock row of the part.
    WindowRequest r = kllModal("TFormDepo_Ara", this);
    r.key = kllText(Parcalar, "Stok_Kodu");
    r.mode = QStringLiteral("Depo");
    if (picking([&] { return windows::exec(r, &depo); }) != QDialog::Accepted) return;
  }
  setPart("Depo", depo.toString());
}

void TFormKll_Parcalar::Doviz_Sec() {
  if (!Parcalar.active() || (Parcalar.isEmpty() && !Parcalar.editing())) return;
  WindowRequest r = kllModal("TFormSatis_Kur", this);
  QVariant kisaltma;
  if (picking([&] { return windows::exec(r, &kisaltma); }) != QDialog::Accepted) return;
  setPart("Doviz", kisaltma.toString());
}

void TFormKll_Parcalar::Kolon_Sec() {
  Field* field = DBGrid1->currentField();
  if (!field) return;
  const QString name = field->fieldName();
  // Field names are compared without regard to case; a column not named below has no pick, and the
  // call does nothing.
  const auto is = [&name](const char* f) { return name.compare(QLatin1String(f), Qt::CaseInsensitive) == 0; };
  if (is("Stok_Kodu") || is("Stok_Adi")) {
    // Stok_Sec has no such test of its own, so the empty list is stopped here before setPart would
    // try to edit a row that does not exist.
    if (Parcalar.isEmpty() && !Parcalar.editing()) return;
    Stok_Sec();
  } else if (is("Old_Seri_Nosu")) {
    Eski_Seri_Sec();
  } else if (is("New_Seri_Nosu")) {
    Yeni_Seri_Sec();
  } else if (is("Depo")) {
    Depo_Sec();
  } else if (is("Doviz")) {
    Doviz_Sec();
  }
}

void TFormKll_Parcalar::keyPressEvent(QKeyEvent* event) {
  // F5 in the grid is the focused column's pick, as a double click.
  if (event->key() == Qt::Key_F5 && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier &&
      QApplication::focusWidget() && inGrid(QApplication::focusWidget())) {
    event->accept();
    guard([this] {
      // What was typed into the open cell is written first, so the pick works on the part as
      // typed.
      DBGrid1->commitEditor();
      Kolon_Sec();
    }, ShowAs::Warning);
    return;
  }
  QDialog::keyPressEvent(event);
}

void TFormKll_Parcalar::TalepClick() { Talep_Formu_Cikart(form, this); }

void TFormKll_Parcalar::DBGrid1Exit() {
  // Posting can itself move the focus and lead back here, so saving_ stops a second post inside
  // the first. Its Reset clears the flag also on an exception, otherwise later leaves would save
  // nothing.
  if (picking_ || saving_) return;
  saving_ = true;
  struct Reset {
    bool& flag;
    ~Reset() { flag = false; }
  } reset{saving_};
  DBGrid1->postPending();
}

// QDialog's accept, reject and close box all end in done, so the one call here covers each of
// these ways out.
void TFormKll_Parcalar::done(int result) {
  // The part being typed is saved (or, nothing typed into a new one,
  // given up) before the window goes: the form's list is never left
  // editing behind it.
  DBGrid1Exit();
  QDialog::done(result);
}

// Has to run before either window is asked for by name. The owner of the parts window must lead to
// an open repair form, since the window cannot exist without one; the null return refuses the
// request.
void registerKll_ParcalarWindows() {
  windows::registerWindow(QStringLiteral("TFormKll_Parcalar"), [](const WindowRequest& request) -> QWidget* {
    Ariza_Formu* form = arizaFormu(request.owner);
    if (!form) return nullptr;
    return new TFormKll_Parcalar(*form, request.owner);
  });
  windows::registerWindow(QStringLiteral("TFormSeri_No_Tara"), [](const WindowRequest& request) -> QWidget* {
    // The search can do without an owner and then hangs on the main frame. The request's key, mode
    // and extra, as filled by Eski_Seri_Sec and Yeni_Seri_Sec, are copied in before the window is
    // handed back; a customer not given becomes an empty text.
    auto* tara = new TFormSeri_No_Tara(request.owner ? request.owner : MainFrame::instance());
    tara->Label1->setText(request.mode);
    tara->Stok_Kodu = request.key.toString();
    tara->Musteri_no = request.extra.value(QStringLiteral("Musteri_no")).toString();
    return tara;
  });
}
