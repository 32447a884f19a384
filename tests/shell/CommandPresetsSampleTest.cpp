// Commands of every command group run through the main window against a
// stand-in of their window: a window with controls named as the system names
// them, designed values of its own, its datasets published and handlers that
// note when they run. The stand-in writes down every change it sees, in the
// order it sees them, so a case states what the window receives, in which
// order, and that nothing else changes. On both engines: the kinds, the
// shared datasets and the report statements run on the company database.
#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "fixtures/CompanyFixture.h"
#include "platform/DataGrid.h"
#include "platform/DateEdit.h"
#include "platform/Dialogs.h"
#include "platform/Frame.h"
#include "platform/WindowRegistry.h"
#include "platform/Workstation.h"
#include "shell/AnaForm.h"
#include "shell/CommandBar.h"

namespace {

QString onOff(bool on) { return on ? QStringLiteral("on") : QStringLiteral("off"); }

// A label that says when its text changes (a QLabel does not): the steps
// reach it through its "text" property.
class TextLabel : public QWidget {
  Q_OBJECT
  Q_PROPERTY(QString text READ text WRITE setText)
 public:
  using QWidget::QWidget;
  QString text() const { return text_; }
  void setText(const QString& text) {
    text_ = text;
    if (changed) changed();
  }
  std::function<void()> changed;

 private:
  QString text_;
};

// The stand-in. Its controls come from a small description, one per entry:
// "kind:Name" or "kind:Name=design", kinds
//   label  a label (design: its text)        check / check+  a check box (+: checked)
//   combo  a combo box (design: a|b|c)       list / checklist  a list, a check list (design: entries)
//   date   a date field (on 1 January 2001)  button / button-  a button (-: disabled)
//   edit   an edit field, 100 wide           pick  a pick button, 21 wide
//   hidden a label designed hidden           action  a bar command
//   radio  a radio group (design: items; the first chosen)
//   data   a dataset published by the window (design: its statement)
//   grid   a grid on the dataset of the design, columns Hesap_No, Banka_Kur (summed), Islem_Turu
//   shared a shared dataset to watch (design: the field it shows of its current row)
// Every window publishes its TableIslem_Turu on the company's Islem_Turu.
class Probe : public QDialog {
  Q_OBJECT
 public:
  Probe(QStringList* log, Connection* company, const std::vector<const char*>& controls) : log_(log), kinds_(company) {
    setObjectName(QStringLiteral("FormProbe"));
    setWindowTitle(QStringLiteral("Tasarım"));
    resize(300, 200);
    kinds_.name = QStringLiteral("TableIslem_Turu");
    kinds_.setTableName(QStringLiteral("Islem_Turu"));
    windows::publishDataset(this, kinds_.name, &kinds_);
    watch(kinds_);
    for (const char* c : controls) add(QString::fromUtf8(c), company);
    for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
    connect(this, &QWidget::windowTitleChanged, this, [this] { seen(); });
    before_ = snapshot();
    ready_ = true;
  }
  ~Probe() override {
    for (auto& [ds, id] : listeners_) ds->removeListener(id);
    // The grids go before the datasets they show.
    qDeleteAll(findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly));
  }

  Q_INVOKABLE void Grid_Duzenle() { ran(QStringLiteral("Grid_Duzenle()")); }
  Q_INVOKABLE void Pesin_Enabled() { ran(QStringLiteral("Pesin_Enabled()")); }
  Q_INVOKABLE void SpeedButton1Click() { ran(QStringLiteral("SpeedButton1Click()")); }
  Q_INVOKABLE void Hareket_Listele(const QString& field, const QString& param) {
    ran(QStringLiteral("Hareket_Listele(%1,%2)").arg(field, param));
  }
  Q_INVOKABLE void setStok_Izlem_Rapor_Kodu(const QString& key) {
    ran(QStringLiteral("setStok_Izlem_Rapor_Kodu(%1)").arg(key));
  }
  Q_INVOKABLE void CheckBoxStokClick() { ran(QStringLiteral("CheckBoxStokClick()")); }
  Q_INVOKABLE void CheckBoxSatisClick() { ran(QStringLiteral("CheckBoxSatisClick()")); }
  Q_INVOKABLE void CheckBoxSIadeClick() { ran(QStringLiteral("CheckBoxSIadeClick()")); }

  // Writes down what changed since the last look; the showing itself.
  void seen() {
    if (looking_ || !ready_) return;
    looking_ = true;
    const std::vector<std::pair<QString, QString>> now = snapshot();
    std::map<QString, QString> was(before_.begin(), before_.end());
    for (const auto& [key, value] : now) {
      const auto it = was.find(key);
      if (it != was.end() && it->second == value) continue;
      // A run of changes to one thing is one change (a list emptied and
      // filled, a dataset closed and opened).
      const QString line = key + QStringLiteral(" = ") + value;
      if (!log_->isEmpty() && log_->last().startsWith(key + QStringLiteral(" = ")))
        log_->last() = line;
      else
        *log_ << line;
    }
    before_ = now;
    looking_ = false;
  }
  // From now on the window's size is the frame's business.
  void shownNow() {
    shown_ = true;
    seen();
    *log_ << QStringLiteral("shown");
    before_ = snapshot();
  }

 protected:
  bool eventFilter(QObject* o, QEvent* e) override {
    switch (e->type()) {
      case QEvent::EnabledChange:
      case QEvent::ShowToParent:
      case QEvent::HideToParent: seen(); break;
      default: break;
    }
    return QDialog::eventFilter(o, e);
  }
  void showEvent(QShowEvent* e) override {
    if (!shown_) shownNow();
    QDialog::showEvent(e);
  }

 private:
  void ran(const QString& call) {
    seen();
    *log_ << call;
  }

  void watch(Dataset& ds) {
    listeners_.emplace_back(&ds, ds.addListener([this](DataEvent e, Field*) {
      if (e == DataEvent::Opened || e == DataEvent::Closed || e == DataEvent::Scrolled) seen();
    }));
  }

  template <class W>
  W* named(W* w, const QString& name) {
    w->setObjectName(name);
    order_ << name;
    return w;
  }

  void add(const QString& entry, Connection* company) {
    const QString kind = entry.section(QLatin1Char(':'), 0, 0);
    const QString rest = entry.section(QLatin1Char(':'), 1);
    const QString name = rest.section(QLatin1Char('='), 0, 0);
    const QString design = rest.section(QLatin1Char('='), 1);
    const QStringList entries = design.isEmpty() ? QStringList() : design.split(QLatin1Char('|'));
    if (kind == QLatin1String("label") || kind == QLatin1String("hidden")) {
      auto* l = named(new TextLabel(this), name);
      l->setText(design);
      l->changed = [this] { seen(); };
      if (kind == QLatin1String("hidden")) l->hide();
    } else if (kind == QLatin1String("check") || kind == QLatin1String("check+")) {
      auto* b = named(new QCheckBox(this), name);
      b->setChecked(kind.endsWith(QLatin1Char('+')));
      connect(b, &QCheckBox::toggled, this, [this] { seen(); });
    } else if (kind == QLatin1String("combo")) {
      auto* c = named(new QComboBox(this), name);
      c->addItems(entries);
      connect(c, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this] { seen(); });
      listenTo(c->model());
    } else if (kind == QLatin1String("list") || kind == QLatin1String("checklist")) {
      auto* l = named(new QListWidget(this), name);
      l->addItems(entries);
      if (kind == QLatin1String("checklist"))
        for (int i = 0; i < l->count(); ++i) {
          l->item(i)->setFlags(l->item(i)->flags() | Qt::ItemIsUserCheckable);
          l->item(i)->setCheckState(Qt::Unchecked);
        }
      listenTo(l->model());
    } else if (kind == QLatin1String("date")) {
      auto* d = named(new DateEdit(QDate(2001, 1, 1), this), name);
      d->resize(100, 20);  // an edit: its width is watched, and it is given one
      connect(d, &DateEdit::dateChanged, this, [this] { seen(); });
    } else if (kind.startsWith(QLatin1String("button"))) {
      named(new QPushButton(name, this), name)->setEnabled(!kind.endsWith(QLatin1Char('-')));
    } else if (kind == QLatin1String("edit")) {
      named(new QLineEdit(this), name)->resize(100, 20);
    } else if (kind == QLatin1String("pick")) {
      named(new QPushButton(QStringLiteral("..."), this), name)->resize(21, 20);
    } else if (kind == QLatin1String("action")) {
      auto* a = named(new QAction(name, this), name);
      connect(a, &QAction::changed, this, [this] { seen(); });
    } else if (kind == QLatin1String("radio")) {
      auto* box = named(new QGroupBox(this), name);
      for (const QString& item : entries) {
        auto* r = new QRadioButton(item, box);
        connect(r, &QRadioButton::toggled, this, [this] { seen(); });
      }
      box->findChildren<QRadioButton*>().value(0)->setChecked(true);
    } else if (kind == QLatin1String("data")) {
      auto ds = std::make_unique<Dataset>(company, design);
      ds->name = name;
      windows::publishDataset(this, name, ds.get());
      watch(*ds);
      order_ << name;
      datasets_.push_back(std::move(ds));
    } else if (kind == QLatin1String("grid")) {
      auto* g = named(new DataGrid(this), name);
      g->setDataset(windows::publishedDataset(this, design));
      GridColumn no, rate, type;
      no.fieldName = QStringLiteral("Hesap_No");
      rate.fieldName = QStringLiteral("Banka_Kur");
      rate.summary = GridColumn::Summary::Sum;
      type.fieldName = QStringLiteral("Islem_Turu");
      g->setColumns({no, rate, type});
    } else if (kind == QLatin1String("shared")) {
      Dataset* ds = sharedDataset(name);
      ASSERT_NE(ds, nullptr) << name.toStdString();
      watch(*ds);
      shared_.push_back({ds, design});
      order_ << name;
    } else {
      ADD_FAILURE() << entry.toStdString();
    }
  }

  void listenTo(QAbstractItemModel* m) {
    connect(m, &QAbstractItemModel::rowsInserted, this, [this] { seen(); });
    connect(m, &QAbstractItemModel::rowsRemoved, this, [this] { seen(); });
    connect(m, &QAbstractItemModel::modelReset, this, [this] { seen(); });
    connect(m, &QAbstractItemModel::dataChanged, this, [this] { seen(); });
  }

  static QString rows(Dataset& ds) {
    return ds.active() ? QStringLiteral("%1 rows").arg(ds.recordCount()) : QStringLiteral("closed");
  }

  // Everything a step could change, control by control in the order they
  // were made. Changes that no signal announces (sizes, statements,
  // parameters, column widths) are seen at the next change that does.
  std::vector<std::pair<QString, QString>> snapshot() {
    std::vector<std::pair<QString, QString>> s;
    s.emplace_back(QStringLiteral("caption"), windowTitle());
    // The size the window gives itself; once the frame holds it (a child
    // window) or it shows, the frame decides.
    if (!shown_ && !parentWidget())
      s.emplace_back(QStringLiteral("size"), QStringLiteral("%1x%2").arg(height()).arg(width()));
    QString kind = QStringLiteral("-");
    if (kinds_.active() && !kinds_.eof()) {
      kind = kinds_.value(QStringLiteral("Islem_Turu")).toString();
      if (kinds_.connection() == &workstation::localStore()) kind += QStringLiteral(" (workstation)");
    }
    s.emplace_back(QStringLiteral("kind"), kind);
    for (const QString& name : order_) {
      QObject* o = findChild<QObject*>(name);
      const auto put = [&](const char* what, const QString& value) {
        s.emplace_back(name + QLatin1Char('.') + QLatin1String(what), value);
      };
      if (auto* a = qobject_cast<QAction*>(o)) {
        put("visible", onOff(a->isVisible()));  // a hidden action is disabled too
        continue;
      }
      if (auto* w = qobject_cast<QWidget*>(o)) {
        if (auto* l = qobject_cast<TextLabel*>(w)) s.emplace_back(name, l->text());
        if (auto* b = qobject_cast<QCheckBox*>(w)) put("checked", onOff(b->isChecked()));
        if (auto* c = qobject_cast<QComboBox*>(w)) {
          QStringList items;
          for (int i = 0; i < c->count(); ++i) items << c->itemText(i);
          put("items", items.join(QLatin1Char('|')));
          put("index", QString::number(c->currentIndex()));
        }
        if (auto* l = qobject_cast<QListWidget*>(w)) {
          QStringList items;
          for (int i = 0; i < l->count(); ++i) {
            const QListWidgetItem* item = l->item(i);
            items << item->text() +
                         (item->data(Qt::CheckStateRole).isValid()
                              ? (item->checkState() == Qt::Checked ? QStringLiteral("[x]") : QStringLiteral("[ ]"))
                              : QString());
          }
          put("items", items.join(QLatin1Char('|')));
        }
        if (auto* d = qobject_cast<DateEdit*>(w))
          put("date", d->date() == QDate::currentDate() ? QStringLiteral("today") : d->date().toString(Qt::ISODate));
        if (auto* g = qobject_cast<QGroupBox*>(w)) {
          const QList<QRadioButton*> radios = g->findChildren<QRadioButton*>();
          int chosen = -1;
          for (int i = 0; i < radios.size(); ++i)
            if (radios[i]->isChecked()) chosen = i;
          put("index", QString::number(chosen));
        }
        if (auto* g = qobject_cast<DataGrid*>(w)) {
          put("footer", onOff(g->footerVisible()));
          auto* group = g->findChild<QLabel*>(QStringLiteral("groupPanelText"));
          put("group", group ? group->text() : QString());
          QStringList widths;
          for (const GridColumn& c : g->columns()) widths << QString::number(c.width);
          put("widths", widths.join(QLatin1Char(',')));
        }
        if (qobject_cast<QLineEdit*>(w)) put("width", QString::number(w->width()));
        put("enabled", onOff(w->isEnabled()));
        put("visible", onOff(w->isVisibleTo(this)));
        continue;
      }
      if (Dataset* ds = windows::publishedDataset(this, name)) {
        put("sql", ds->sql());
        QStringList params;
        for (const QString& p : ds->paramNames()) params << p + QLatin1Char('=') + ds->param(p).toString();
        put("params", params.join(QLatin1Char(',')));
        s.emplace_back(name, rows(*ds));
        continue;
      }
      for (const auto& [ds, field] : shared_)
        if (ds->name == name)
          s.emplace_back(name, ds->active() && !ds->eof() ? ds->value(field).toString() : QStringLiteral("closed"));
    }
    return s;
  }

  QStringList* log_;
  Dataset kinds_;
  QStringList order_;
  std::vector<std::unique_ptr<Dataset>> datasets_;
  std::vector<std::pair<Dataset*, QString>> shared_;
  std::vector<std::pair<Dataset*, int>> listeners_;
  std::vector<std::pair<QString, QString>> before_;
  bool looking_ = false, shown_ = false, ready_ = false;
};

class CommandSamples : public CompanyTest {
 protected:
  void SetUp() override {
    CompanyTest::SetUp();
    if (HasFatalFailure()) return;
    fixtures::createTables(*db, {"Islem_Turu", "Banka", "Hesap_No", "Cari", "Taksilat_Alt"});
    for (const char* kind : {"Tahsilat", "Tediye", "Tahsilat"})
      db->exec(
          QStringLiteral("INSERT INTO Taksilat_Alt (Islem_Turu, Doviz, Car_Kod, Miktar) VALUES (:t, 'TL', 'C-1', 5)"),
          {{QStringLiteral("t"), QString::fromUtf8(kind)}});
    for (const char* code : {"A-1", "B-2"})
      db->exec(QStringLiteral("INSERT INTO Stok (Mal_Kodu, Mal_Adi) VALUES (:k, :k)"),
               {{QStringLiteral("k"), QString::fromLatin1(code)}});
    db->exec(QStringLiteral("INSERT INTO Banka (Banka) VALUES ('Ziraat')"));
    for (const char* account : {"TR-1", "TR-2"}) {
      db->exec(QStringLiteral("INSERT INTO Hesap_No (Hesap_no, Banka) VALUES (:h, 'Ziraat')"),
               {{QStringLiteral("h"), QString::fromLatin1(account)}});
      db->exec(QStringLiteral("INSERT INTO Cari (Hesap_No, Banka_Borc, Banka_Alacak, Banka_Kur, Islem_Turu) "
                              "VALUES (:h, 10, 0, 'TL', 'Para Yatır')"),
               {{QStringLiteral("h"), QString::fromLatin1(account)}});
    }
    db->forgetCatalogue();
    createModules();
    frame = std::make_unique<TFormAnaForm>();
    frame->setGeometry(0, 0, 1024, 700);
    frame->show();
    frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
  }
  void TearDown() override {
    if (frame) {
      for (QWidget* w : frame->childWindows()) closeWindow(w);
      QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      frame->PopupMenu20002->hide();
      frame.reset();
    }
    windows::clearRegistry();
    CompanyTest::TearDown();
  }
  std::unique_ptr<TFormAnaForm> frame;
};

struct Sample {
  const char* command;
  const char* windowClass;
  std::vector<const char*> controls;
  std::vector<const char*> received;  // what the window sees, in order
};

// The controls of the transaction summary that the samples touch or must not.
const std::vector<const char*> kSummaryControls = {
    "check:CheckBoxDepo",  "check:CheckBoxCari_Kod", "check:CheckBoxStok",           "check:CheckBoxSatis",
    "check:CheckBoxSIade", "check:CheckBoxAlis",     "check:CheckBoxAIade",          "check:CheckBoxAHediye",
    "check+:CheckBox1",    "check:CheckBox2",        "radio:RadioGroup2=Özet|Sonuç", "list:ListBox2",
    "list:ListBox3"};

// clang-format off
const Sample kSamples[] = {
    // Invoices: the caption first, then the kind; the express kinds refresh
    // the per-record controls before the grid is laid out.
    {"ExpressKasa1Click", "TFormSatis_Islem", {},
     {"caption = Express Satış", "kind = Express Kasa", "Pesin_Enabled()", "Grid_Duzenle()", "shown"}},
    {"MalAlFaturas1Click", "TFormSatis_Islem", {},
     {"caption = Faturalı Alış", "kind = Faturalı Alış", "Grid_Duzenle()", "shown"}},
    // A gift note: kind, caption, "&Faturalandır" hidden, grid.
    {"AlnanHediye1Click", "TFormIrsaliye", {"action:Faturalandr1", "action:Kaydet1"},
     {"kind = Alınan Hediye", "caption = Alınan Hediye", "Faturalandr1.visible = off", "Grid_Duzenle()", "shown"}},
    // A stock slip with a caption of its own.
    {"FireFii2Click", "TFormStokArtAzl", {},
     {"kind = Fire", "caption = Stok Fire", "Grid_Duzenle()", "shown"}},
    // Orders: caption, kind, the bar items by the located row ("Toptan Gelen
    // Sipariş" is not "Verilen Sipariş": the online transfer goes, the mail
    // command stays); the supplier order hides its item before the caption.
    {"ToptanVerilenSipari1Click", "TFormSiparis",
     {"action:dxBarButton6", "action:dxBarButton13", "action:dxBarButton16", "action:dxBarButton17"},
     {"caption = Müşteri den Gelen Toptan Sipariş", "kind = Toptan Gelen Sipariş", "dxBarButton6.visible = off",
      "dxBarButton16.visible = off", "Grid_Duzenle()", "shown"}},
    {"Al5Click", "TFormSiparis",
     {"action:dxBarButton6", "action:dxBarButton13", "action:dxBarButton16", "action:dxBarButton17"},
     {"dxBarButton13.visible = off", "caption = Tedarikçiye Verilen Sipariş", "kind = Verilen Sipariş",
      "Grid_Duzenle()", "shown"}},
    // A receipt on the company's kinds; a bank operation keeps its caption.
    {"TahsilatMakbuzu1Click", "TFormTahsilatMak1", {},
     {"kind = Tahsilat", "caption = Tahsilat İşlemi", "shown"}},
    {"HesabaParaYatrma1Click", "TFormBankaYatirma", {}, {"kind = Para Yatır", "shown"}},
    // A voucher on the workstation's kinds, its grid laid out once shown.
    {"DierFiler1Click", "TFormTahsilatMak", {},
     {"kind = Cari Borçlandır (workstation)", "caption = Cari Borçlandır", "shown", "Grid_Duzenle()"}},
    // The maturity report: receivables due by today, locked, filtered
    // before it shows; payables leave "Mutabakat" as designed.
    {"VadesiGelenAlacaklarm1Click", "TFormVadeRaporu",
     {"combo:ComboBox2=Alacak ve Borçlarım|Alacaklarım|Borçlarım", "date:DateTimePicker1", "date:DateTimePicker2",
      "check:CheckBox1", "check:CheckBox2", "button-:BitBtn7"},
     {"ComboBox2.index = 1", "ComboBox2.enabled = off", "DateTimePicker1.date = today",
      "DateTimePicker1.enabled = off", "CheckBox1.checked = on", "CheckBox1.enabled = off", "BitBtn7.enabled = on",
      "SpeedButton1Click()", "shown"}},
    {"Borlarm1Click", "TFormVadeRaporu",
     {"combo:ComboBox2=Alacak ve Borçlarım|Alacaklarım|Borçlarım", "date:DateTimePicker1", "check:CheckBox1",
      "button-:BitBtn7"},
     {"ComboBox2.index = 2", "ComboBox2.enabled = off", "SpeedButton1Click()", "shown"}},
    // The movement browser on the first stock card: the item key, the three
    // other fields over their hidden pick buttons, the quantities shown.
    {"StokHareketi1Click", "TFormHareket",
     {"shared:TableStok=Mal_Kodu", "data:TableHareket=Select * From Stok Where Mal_Kodu=:Mal_Kodu",
      "edit:DBEdit6", "edit:DBEdit5", "edit:DBEdit3", "edit:DBEdit1", "pick:SpeedButton1", "pick:SpeedButton2",
      "pick:SpeedButton3", "pick:SpeedButton4", "hidden:Label1=Giren Stok", "hidden:Label2=Çıkan Stok",
      "hidden:Label3=Kalan Stok", "hidden:Edit1", "hidden:Edit2", "hidden:Edit3"},
     {"caption = Stok Hareketi", "TableStok = A-1", "Hareket_Listele(Mal_Kodu,Mal_Kodu)", "DBEdit6.width = 121",
      "DBEdit5.width = 121", "DBEdit3.width = 121", "SpeedButton1.visible = off", "SpeedButton3.visible = off",
      "SpeedButton4.visible = off", "Label1.visible = on", "Label2.visible = on", "Label3.visible = on",
      "Edit1.visible = on", "Edit2.visible = on", "Edit3.visible = on", "shown"}},
    // A movement report: its keys after "Fiyat_Kur", which stays unchecked.
    {"DepoHareketRaporlarCariKod1Click", "TFormHareket_Rapor",
     {"checklist:CheckListBoxGrup=Mal_Kodu|Depo|Cari_Kod|Grup|Fiyat_Kur", "label:Label6"},
     {"CheckListBoxGrup.items = Fiyat_Kur[ ]|Depo[x]|Cari_Kod[x]", "Label6 = Depo_Hareket_Rapor_Cari", "shown"}},
    // A grouped summary keeps the designed caption; "Ay_Yil" comes before
    // the document types, "Doviz" last.
    {"DepoyaGreStoklemzeti1Click", "TFormStok_Izlem_Ozet", kSummaryControls,
     {"setStok_Izlem_Rapor_Kodu(S_O_R)", "CheckBoxDepo.checked = on", "CheckBoxStok.checked = on",
      "ListBox3.items = Ay_Yil", "CheckBoxSatis.checked = on", "CheckBoxSIade.checked = on",
      "ListBox3.items = Ay_Yil|Doviz", "shown"}},
    // A grouped transaction report, with the caption its command gives.
    {"SatlemRaporuDepo1Click", "TFormStok_Izlem_Ozet", kSummaryControls,
     {"caption = Stok İşlem Raporu (Depo)", "setStok_Izlem_Rapor_Kodu(S_I_R)", "CheckBoxDepo.checked = on",
      "CheckBoxStok.checked = on", "RadioGroup2.index = 1", "CheckBoxSatis.checked = on",
      "CheckBoxSIade.checked = on", "ListBox3.items = Doviz", "shown"}},
    // The pop-up daily sales report: caption and size, the report's presets,
    // the date box, the order list, and the three click handlers run last.
    {"MenuItem1Click", "TFormStok_Izlem_Ozet", kSummaryControls,
     {"caption = Satış İşlem Raporu", "size = 388x553", "setStok_Izlem_Rapor_Kodu(S_I_R)",
      "CheckBoxStok.checked = on", "RadioGroup2.index = 1", "CheckBox1.checked = off", "CheckBox2.checked = on",
      "ListBox2.items = Stok_Grubu|Stok_Kodu", "CheckBoxSatis.checked = on", "CheckBoxSIade.checked = on",
      "ListBox3.items = Doviz", "CheckBoxStokClick()", "CheckBoxSatisClick()", "CheckBoxSIadeClick()", "shown"}},
    // An order total (modal).
    {"dxBarButton37Click", "TFormSiparis_Toplam", {"label:Label5", "label:Label7", "label:Label8", "list:ListBox1"},
     {"Label5 = Verilen Sipariş", "caption = Verilen Sipariş (Stok)", "Label7 = Verilen_Sip_Toplami_Stok",
      "Label8 = Mal_Kodu;Cari_Kod", "ListBox1.items = Mal_Kodu|Car_Kod", "shown"}},
    // A movement list: caption, kind, and the movements of the located kind.
    {"TahsilatRaporlar1Click", "TFormMaasRapor", {"data:QueryMaasRapor=Select * From Taksilat_Alt"},
     {"caption = Tahsilat Raporu", "kind = Tahsilat",
      "QueryMaasRapor.sql = Select * From Taksilat_Alt Where Islem_Turu=:Islem_Turu\norder by Doviz,Tarih NULLS FIRST",
      "QueryMaasRapor.params = Islem_Turu=Tahsilat", "QueryMaasRapor = 2 rows", "shown"}},
    // Both bank lists: every account grouped by account, or the account
    // current in the shared list.
    {"GenelListe1Click", "TFormHesabim",
     {"data:TableHesabim=Select * From Cari where (Banka_Borc>0 or Banka_Alacak>0)\n"
      "and Hesap_No=:Hesap_No Order By Banka_Kur,Hesap_no,Tarih",
      "grid:dxDBGrid1=TableHesabim", "pick:SpeedButton1"},
     {"TableHesabim.sql = Select * From Cari Where Banka_Borc>0 or Banka_Alacak>0\n"
      "Order By Banka_Kur,Hesap_no,Tarih NULLS FIRST",
      "TableHesabim.params = ", "TableHesabim = 2 rows", "dxDBGrid1.footer = off", "dxDBGrid1.group = Hesap_No",
      "dxDBGrid1.widths = 0,54,115", "SpeedButton1.visible = off", "shown"}},
    {"HesapNumarasnaGre1Click", "TFormHesabim",
     {"shared:TableBankaHesap=Hesap_no",
      "data:TableHesabim=Select * From Cari where (Banka_Borc>0 or Banka_Alacak>0)\n"
      "and Hesap_No=:Hesap_No Order By Banka_Kur,Hesap_no,Tarih",
      "grid:dxDBGrid1=TableHesabim", "pick:SpeedButton1"},
     {"TableBankaHesap = TR-1", "TableHesabim.params = Hesap_No=TR-1", "TableHesabim = 1 rows", "shown"}},
};
// clang-format on

TEST_P(CommandSamples, TheWindowReceivesWhatItsCommandSetsUpInOrderAndNothingElse) {
  for (const Sample& c : kSamples) {
    SCOPED_TRACE(c.command);
    const QString windowClass = QString::fromUtf8(c.windowClass);
    QStringList log;
    int made = 0;
    windows::registerWindow(windowClass, [&](const WindowRequest&) {
      ++made;
      auto* w = new Probe(&log, db.get(), c.controls);
      w->setObjectName(windowClass.mid(1));
      w->setModal(false);
      return w;
    });
    // The shared lists as a window finds them: closed until a command opens
    // them.
    DataModule1->TableBanka.close();
    DataModule1->TableBanka.open();
    DataModule1->TableBankaHesap.close();
    DataModule2->TableStok.close();

    dialogs::Script script;
    script.onDialog([](QDialog& d) {
      if (auto* p = qobject_cast<Probe*>(&d)) p->shownNow();
      return int(QDialog::Rejected);
    });
    EXPECT_TRUE(frame->runCommand(QString::fromUtf8(c.command)));
    for (QWidget* w : frame->childWindows())
      if (auto* p = qobject_cast<Probe*>(w)) p->seen();
    EXPECT_EQ(made, 1);
    QStringList expected;
    for (const char* line : c.received) expected << QString::fromUtf8(line);
    if (log != expected)
      ADD_FAILURE() << "received:\n  " << log.join(QStringLiteral("\n  ")).toStdString() << "\nwanted:\n  "
                    << expected.join(QStringLiteral("\n  ")).toStdString();
    // Nothing but the window itself (a modal one) was shown: no error.
    for (const dialogs::Shown& s : script.shown())
      if (s.kind != dialogs::Kind::Dialog) ADD_FAILURE() << s.caption.toStdString() << ": " << s.text.toStdString();
    EXPECT_TRUE(script.unanswered().isEmpty());

    for (QWidget* w : frame->childWindows()) closeWindow(w);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    windows::clearRegistry();
  }
}

BALMO_ON_BOTH_ENGINES(CommandSamples);

}  // namespace

#include "CommandPresetsSampleTest.moc"
