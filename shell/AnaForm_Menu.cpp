// The main window's menus: the pop-up main menu (right click on the frame,
// the "Ana Menü" button, Ctrl+X), the buttons across the top, and the command
// bar held as a table of commands.
#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QHash>
#include <QMap>
#include <QSet>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QSettings>
#include <QVBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QTime>
#include <QTimer>
#include <cmath>
#include <functional>

#include "data/CurrentUser.h"
#include "data/Kullanici.h"
#include "platform/Dialogs.h"
#include "platform/Workstation.h"
#include "shell/Acilis.h"
#include "shell/AnaForm.h"
#include "shell/CommandBar.h"

namespace {

// One entry of the pop-up main menu. An entry without a handler starts a
// top menu or a sub-menu (sub set) or is a separator ("-").
struct MenuEntry {
  const char* top;
  const char* sub;      // a sub-menu under the top menu, or nullptr
  const char* caption;  // "-": separator
  const char* handler;  // the command's name; what it does is the command table's
};

const MenuEntry kPopupMenu[] = {
    {"&TANIMLAMALAR", nullptr, "Ü&RÜN TANIMLAMALARI", "StokTanm1Click"},
    {"&TANIMLAMALAR", nullptr, "C&ARİ KART TANIMLAMALARI", "MteriTanmlar1Click"},
    {"&TANIMLAMALAR", nullptr, "-", nullptr},
    {"&TANIMLAMALAR", "BANKA TANIMLAMALARI", "BANKA/ŞUBE TANIMLAMA",
     "TANIMLAMALARBANKATANIMLAMALARIBANKAUBETANIMLAMA1Click"},
    {"&TANIMLAMALAR", "BANKA TANIMLAMALARI", "HESAP NUMARASI TANIMLAMA",
     "TANIMLAMALARBANKATANIMLAMALARIHESAPNUMARASITANIMLAMA1Click"},
    {"&FATURA", nullptr, "&SATIŞ FATURASI", "ToptanSatFaturas1Click"},
    {"&FATURA", nullptr, "S&ATIŞ İADE FATURASI", "ToptanSatadeFaturas1Click"},
    {"&FATURA", nullptr, "-", nullptr},
    {"&FATURA", nullptr, "&ALIŞ FATURASI", "MalAlFaturas1Click"},
    {"&FATURA", nullptr, "A&LIŞ İADE FATURASI", "MaladeAlFaturas1Click"},
    {"DİĞER STOK İŞLEMLERİ", nullptr, "STOK ARTIR", "StokArtr1Click"},
    {"DİĞER STOK İŞLEMLERİ", nullptr, "STOK AZALT", "StokAzalt1Click"},
    {"&CARİ", nullptr, "CARİ BORÇLANDIR", "DierFiler1Click"},
    {"&CARİ", nullptr, "CARİ ALACAKLANDIR", "CariAlacaklandr1Click"},
    {"&CARİ RAPORLAR", nullptr, "MÜŞTERİ LİSTESİ", "MenuItem5Click"},
    {"&CARİ RAPORLAR", nullptr, "GENEL BORÇ ALACAK DÖKÜMLERİ", "BorAlacakRaporu1Click"},
    {"&CARİ RAPORLAR", nullptr, "-", nullptr},
    {"&CARİ RAPORLAR", nullptr, "GENEL BORÇLARIM", "Borlarm1Click"},
    {"&CARİ RAPORLAR", nullptr, "GENEL ALACAKLARIM", "Alacaklarm1Click"},
    {"&CARİ RAPORLAR", nullptr, "VADESİ GELEN BORÇLARIM", "VadesiGelenBorlarm1Click"},
    {"&CARİ RAPORLAR", nullptr, "VADESİ GELEN ALACAKLARIM", "VadesiGelenAlacaklarm1Click"},
    {"&CARİ RAPORLAR", nullptr, "-", nullptr},
    {"&CARİ RAPORLAR", nullptr, "HESAP EXTRASI", "CARHESAPEXTRASI1Click"},
    {"STOK RAPORLARI", nullptr, "STOK LİSTESİ", "STOKRAPORLARISTOKLSTES1Click"},
    {"STOK RAPORLARI", nullptr, "STOK DURUM RAPORU", "MenuItem4Click"},
    {"STOK RAPORLARI", nullptr, "FATURA LİSTESİ", "STOKRAPORLARIFA1Click"},
    {"STOK RAPORLARI", nullptr, "FATURA KDV LİSTESİ", "MenuItem6Click"},
    {"STOK RAPORLARI", nullptr, "-", nullptr},
    {"STOK RAPORLARI", "SATIŞ RAPORLARI", "GÜNLÜK SATIŞ RAPORU", "MenuItem1Click"},
    {"STOK RAPORLARI", "SATIŞ RAPORLARI", "DÖNEMLİK SATIŞ RAPORU", "STOKRAPORLARIDNEMLKSATIRAPORU1Click"},
    {"STOK RAPORLARI", "ALIŞ RAPORLARI", "GÜNLÜK ALIM RAPORU", "STOKRAPORLARIALIRAPORLARIGNLKALIRAPORU1Click"},
    {"STOK RAPORLARI", "ALIŞ RAPORLARI", "DÖNEMLİK ALIM RAPORU", "STOKRAPORLARIALIRAPORLARIDNEMLKALIRAPORU1Click"},
    {"PARAMETRELER", "STOK", "ÜRÜN GRUBU", "PARAMETRELERSTOKRNGRUBU1Click"},
    {"PARAMETRELER", "STOK", "MARKA/MODEL", "PARAMETRELERSTOKMARKAMODEL1Click"},
    {"PARAMETRELER", "STOK", "KDV ORANLARI", "PARAMETRELERCARKDVORANLARI1Click"},
    {"PARAMETRELER", "CARİ", "FİŞ TÜRLERİ", "PARAMETRELERCARFTRLER1Click"},
    {"PARAMETRELER", "CARİ", "CARİ TİPLERİ", "PARAMETRELERCARCARTPLER1Click"},
    {"AYARLAR", nullptr, "PROGRAM AYARLARI", "AYARLARPROGRAMAYARLARI1Click"},
    {"AYARLAR", nullptr, "ŞİRKET TANIMLARI", "AYARLARRKETTANIMLARI1Click"},
    {"AYARLAR", nullptr, "KOD KONTROLÜ", "MenuItem15Click"},
    {"AYARLAR", nullptr, "HATA DENETİMİ", "AYARLARHATADENETM1Click"},
    {"DÖVİZ", nullptr, "DÖVİZ TANIMLAMA", "DVZDVZTANIMLAMA1Click"},
    {"DÖVİZ", nullptr, "GÜNLÜK KUR GİRİŞİ", "DVZGNLKKURGR1Click"},
};

// A menu with a title band down its left side: the text in white on a red
// gradient, read from bottom to top ("BALMO" on the main menu, "FATURA",
// "STOK" ... on some of its menus).
class BandMenu : public QMenu {
 public:
  BandMenu(const QString& band, QWidget* parent) : QMenu(parent), band_(band) { setContentsMargins(kBand, 0, 0, 0); }

 protected:
  void paintEvent(QPaintEvent* event) override {
    QMenu::paintEvent(event);
    QPainter p(this);
    QLinearGradient g(0, height(), 0, 0);
    g.setColorAt(0, QColor(200, 0, 0));
    g.setColorAt(1, QColor(60, 0, 0));
    p.fillRect(QRect(0, 0, kBand, height()), g);
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(21);
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::white);
    p.translate(0, height());
    p.rotate(-90);
    p.drawText(QRect(8, 0, height() - 8, kBand), Qt::AlignLeft | Qt::AlignVCenter, band_);
  }

 private:
  static constexpr int kBand = 28;
  QString band_;
};

// A label whose bold caption shrinks (down to 12 px) to fit the room the
// buttons leave it; a click on it (pressed and released on it) runs clicked.
class FitLabel : public QLabel {
 public:
  FitLabel(const QString& text, QWidget* parent) : QLabel(text, parent) { setMinimumWidth(0); }
  QSize minimumSizeHint() const override { return {0, QLabel::minimumSizeHint().height()}; }
  std::function<void()> clicked;

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override {
    QLabel::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->pos()) && clicked) clicked();
  }
  void resizeEvent(QResizeEvent* event) override {
    QLabel::resizeEvent(event);
    QFont f = font();
    for (int px = 32; px >= 12; --px) {
      f.setPixelSize(px);
      if (QFontMetrics(f).horizontalAdvance(text()) <= contentsRect().width() - 8 || px == 12) break;
    }
    if (f != font()) setFont(f);
  }
};

}  // namespace

void TFormAnaForm::buildMenus() {
  dxBarManager1 = new CommandBar(this);

  // The pop-up entries' captions first: a command that a pop-up entry
  // shares with a bar button keeps the caption the user meets.
  for (const MenuEntry& e : kPopupMenu) {
    if (!e.handler || dxBarManager1->find(QString::fromUtf8(e.handler))) continue;
    Command c;
    c.name = QString::fromUtf8(e.handler);
    c.caption = plainCaption(QString::fromUtf8(e.caption));
    dxBarManager1->add(std::move(c));
  }
  // The bar and the pop-up's commands: what each one does.
  registerCommands();

  // The pop-up main menu.
  PopupMenu20002 = new BandMenu(QStringLiteral("BALMO"), this);
  PopupMenu20002->setObjectName(QStringLiteral("PopupMenu20002"));
  QFont menuFont = PopupMenu20002->font();
  menuFont.setBold(true);
  PopupMenu20002->setFont(menuFont);
  QMap<QString, QMenu*> menus;  // by top caption, and by top + "/" + sub
  for (const MenuEntry& e : kPopupMenu) {
    const QString top = QString::fromUtf8(e.top);
    QMenu*& topMenu = menus[top];
    if (!topMenu) {
      // The top menus that carry a title band of their own.
      static const QMap<QString, QString> bands{{QStringLiteral("&FATURA"), QStringLiteral("FATURA")},
                                                {QStringLiteral("DİĞER STOK İŞLEMLERİ"), QStringLiteral("STOK")},
                                                {QStringLiteral("&CARİ"), QStringLiteral("NAKİT")},
                                                {QStringLiteral("&CARİ RAPORLAR"), QStringLiteral("CARİ")},
                                                {QStringLiteral("STOK RAPORLARI"), QStringLiteral("STOK")}};
      topMenu = bands.contains(top) ? new BandMenu(bands.value(top), PopupMenu20002) : new QMenu(PopupMenu20002);
      topMenu->setTitle(top);
      PopupMenu20002->addMenu(topMenu);
      topMenu->setFont(menuFont);
    }
    QMenu* into = topMenu;
    if (e.sub) {
      const QString sub = QString::fromUtf8(e.sub);
      QMenu*& subMenu = menus[top + QLatin1Char('/') + sub];
      if (!subMenu) {
        subMenu = topMenu->addMenu(sub);
        subMenu->setFont(menuFont);
      }
      into = subMenu;
    }
    if (qstrcmp(e.caption, "-") == 0) {
      into->addSeparator();
      continue;
    }
    QAction* a = into->addAction(QString::fromUtf8(e.caption));
    a->setObjectName(QString::fromUtf8(e.handler).chopped(5));  // the item's name: "StokTanm1"
    const QString name = QString::fromUtf8(e.handler);
    connect(a, &QAction::triggered, this, [this, name] { runCommand(name); });
  }
  QAction* exit = PopupMenu20002->addAction(QStringLiteral("ÇIKIŞ"));
  exit->setObjectName(QStringLiteral("Kapat1"));
  connect(exit, &QAction::triggered, this, [this] { runCommand(QStringLiteral("Kapat1Click")); });

  // A right click on the frame opens it.
  mdiArea()->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(mdiArea(), &QWidget::customContextMenuRequested, this,
          [this](const QPoint& pos) { mainMenuAt(mdiArea()->mapToGlobal(pos)); });

  // The bar across the top.
  Panel3 = new QWidget(this);
  Panel3->setObjectName(QStringLiteral("Panel3"));
  Panel3->setFixedHeight(41);
  auto* row = new QHBoxLayout(Panel3);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  const auto button = [this, row](const QString& name, const QString& caption, const char* colour, bool underline) {
    auto* b = new QPushButton(caption, Panel3);
    b->setObjectName(name);
    b->setFixedSize(209, 41);
    b->setFocusPolicy(Qt::NoFocus);
    QFont f = b->font();
    f.setBold(true);
    f.setUnderline(underline);
    f.setPixelSize(13);
    b->setFont(f);
    b->setStyleSheet(QStringLiteral("color: %1;").arg(QLatin1String(colour)));
    row->addWidget(b);
    return b;
  };
  BitBtn3 = button(QStringLiteral("BitBtn3"), QStringLiteral("Ana Menü"), "black", true);
  BitBtn1 = button(QStringLiteral("BitBtn1"), QStringLiteral("Stok Listesi"), "red", true);
  BitBtn2 = button(QStringLiteral("BitBtn2"), QStringLiteral("Müşteri Listesi"), "blue", false);
  auto* label5 = new FitLabel(QStringLiteral("Çek+Senet+Kasa+Banka Modülleri"), Panel3);
  label5->setObjectName(QStringLiteral("Label5"));
  // A link while the workstation names a real page for it, else only text.
  if (const QString page = modulesPageAddress(); !isPlaceholderAddress(page)) modulesPage_ = page;
  QFont lf = label5->font();
  lf.setBold(true);
  lf.setUnderline(modulesLinkShown());
  lf.setPixelSize(32);
  label5->setFont(lf);
  label5->setStyleSheet(QStringLiteral("color: white; background: black;"));
  if (modulesLinkShown()) {
    label5->setCursor(Qt::PointingHandCursor);
    label5->clicked = [this] { guard([this] { Label5Click(); }); };
  }
  row->addWidget(label5, 1);
  Label5 = label5;

  OvcClock1 = new QLabel(Panel3);
  OvcClock1->setObjectName(QStringLiteral("OvcClock1"));
  OvcClock1->setAlignment(Qt::AlignCenter);
  QFont cf = OvcClock1->font();
  cf.setBold(true);
  cf.setPixelSize(26);
  OvcClock1->setFont(cf);
  OvcClock1->setFixedSize(QFontMetrics(cf).horizontalAdvance(QStringLiteral("00:00")) + 24, 41);
  OvcClock1->setStyleSheet(QStringLiteral("color: white; background: maroon;"));
  OvcClock1->hide();
  row->addWidget(OvcClock1);
  clockTicks_ = new QTimer(this);
  clockTicks_->setInterval(1000);
  connect(clockTicks_, &QTimer::timeout, this,
          [this] { OvcClock1->setText(QTime::currentTime().toString(QStringLiteral("HH:mm"))); });
  if (commandBarShown()) {
    // The command bar above the buttons.
    auto* top = new QWidget(this);
    auto* rows = new QVBoxLayout(top);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    MainMenu1 = new QMenuBar(top);
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
    MainMenu1->setNativeMenuBar(false);
    rows->addWidget(MainMenu1);
    rows->addWidget(Panel3);
    setMenuWidget(top);
    buildShownBar();
  } else {
    setMenuWidget(Panel3);
  }
  connectGuarded(BitBtn3, &QPushButton::clicked, this, [this] { Men1Click(); });
  connectGuarded(BitBtn1, &QPushButton::clicked, this, [this] { StokDurumGzAt1Click(); });
  connectGuarded(BitBtn2, &QPushButton::clicked, this, [this] { dxBarButtonMusAraClick(); });
}

const char* const TFormAnaForm::commandBarSetting = "Pencere/KomutCubugu";

bool TFormAnaForm::commandBarShown() {
  // Shown unless the workstation turned it off.
  return workstation::settings().value(QLatin1String(commandBarSetting), true).toBool();
}

// The bar as a menu: the top level shows whole (its items' visibility
// "Never" is what hides the bar); below it an item shows as its visibility
// says, so the buttons the bar keeps hidden (those that do nothing, the
// disabled ones) stay hidden. A button runs its command through the bar, so
// a command disabled as an open flag does nothing, and its item shows it
// disabled.
void TFormAnaForm::buildShownBar() {
  if (!MainMenu1) return;
  MainMenu1->clear();
  qDeleteAll(MainMenu1->findChildren<QMenu*>(QString(), Qt::FindDirectChildrenOnly));
  QMap<QString, QMenu*> menus;  // by full path
  for (const BarItem& item : dxBarManager1->items()) {
    const bool topLevel = item.path.isEmpty();
    if (!topLevel && item.visibility != Visibility::Always) continue;
    // What the signed-in user's rights switch off is not offered.
    if (item.subMenu ? !currentuser::mayUseMenu({item.name}) : dxBarManager1->isRefused(item.command)) continue;
    QMenu* into = topLevel ? nullptr : menus.value(item.path);
    if (!topLevel && !into) continue;  // under a hidden sub-menu
    if (item.beginGroup && into && !into->isEmpty()) into->addSeparator();
    if (item.beginGroup && !into) MainMenu1->addSeparator();
    if (item.subMenu) {
      QMenu* m = into ? into->addMenu(item.caption) : MainMenu1->addMenu(item.caption);
      m->setObjectName(item.name);
      m->menuAction()->setObjectName(item.name);
      menus.insert(topLevel ? item.caption : item.path + QLatin1Char('/') + item.caption, m);
      connect(m, &QMenu::aboutToShow, this, [this, m] {
        for (QAction* a : m->actions()) {
          const QString command = a->data().toString();
          if (!command.isEmpty()) a->setEnabled(dxBarManager1->isEnabled(command));
        }
      });
      continue;
    }
    const Command* c = dxBarManager1->find(item.command);
    QString text = item.caption;
    // The key shows beside the caption; the bar's own shortcut answers it.
    if (c && !c->shortcut.isEmpty()) text += QLatin1Char('\t') + c->shortcut.toString(QKeySequence::NativeText);
    QAction* a = into ? into->addAction(text) : MainMenu1->addAction(text);
    a->setObjectName(item.name);
    a->setData(item.command);
    if (!item.hint.isEmpty()) a->setToolTip(item.hint);
    a->setEnabled(dxBarManager1->isEnabled(item.command));
    const QString command = item.command;
    connect(a, &QAction::triggered, this, [this, command] { dxBarManager1->run(command); });
  }
}

bool TFormAnaForm::runCommand(const QString& name) {
  Command* c = dxBarManager1->find(name);
  if (!c || !c->handler || dxBarManager1->isRefused(name)) return false;
  const auto handler = c->handler;
  guard(handler);
  return true;
}

void TFormAnaForm::useCustomerWording() {
  const QString tanimlamalar = QStringLiteral("Müşteri Tanımlamaları");
  dxBarManager1->setItemCaption(QStringLiteral("MteriTanmlar1"), tanimlamalar, true);
  if (Command* c = dxBarManager1->find(QStringLiteral("MteriTanmlar1Click"))) c->caption = tanimlamalar;
  if (auto* a = PopupMenu20002->findChild<QAction*>(QStringLiteral("MteriTanmlar1"))) a->setText(tanimlamalar);
  dxBarManager1->renameSubMenu(QStringLiteral("Parametreler"), QStringLiteral("Cari"), QStringLiteral("Müşteri"));
  dxBarManager1->setItemCaption(QStringLiteral("dxBarButton42"), QStringLiteral("Müşteri Tipleri"));
  if (Command* c = dxBarManager1->find(QStringLiteral("dxBarButton42Click")))
    c->caption = QStringLiteral("Müşteri Tipleri");
  buildShownBar();
}

void TFormAnaForm::mainMenuAt(const QPoint& globalPos) {
  // Not modal: the menu closes on a choice or a click elsewhere.
  PopupMenu20002->popup(globalPos);
}

// The menu opens at the middle of the frame (halves rounded to the even
// number).
void TFormAnaForm::Men1Click() {
  const QRect g = frameGeometry();
  const int x = int(std::nearbyint((g.left() + g.width()) / 2.0));
  const int y = int(std::nearbyint((g.top() + g.height()) / 2.0));
  mainMenuAt(QPoint(x, y));
}

// The frame buttons do nothing while the search they open is already open
// (its bar item is disabled then).
void TFormAnaForm::StokDurumGzAt1Click() {
  if (!dxBarManager1->isEnabled(QStringLiteral("StokDurumGzAt1Click"))) return;
  runCommand(QStringLiteral("StokDurumGzAt1Click"));
}

void TFormAnaForm::dxBarButtonMusAraClick() {
  if (!dxBarManager1->isEnabled(QStringLiteral("dxBarButtonMusAraClick"))) return;
  runCommand(QStringLiteral("dxBarButtonMusAraClick"));
}

void TFormAnaForm::Kapat1Click() { close(); }

void TFormAnaForm::setFrameColour(int bgr) {
  // Colours are stored as the settings write them: blue, green, red.
  mdiArea()->setBackground(QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF));
}

// ---------------------------------------------------------------------------
// Menu lines and the user's menu rights

namespace {

// The shortcut as the five characters of Kisa_Tus take it: "Ctrl+X" is "^X".
QString shortKey(const QKeySequence& key) {
  QString text = key.toString(QKeySequence::PortableText);
  if (text.startsWith(QLatin1String("Ctrl+"))) text = QLatin1Char('^') + text.mid(5);
  return text.size() <= 5 ? text : QString();
}

// The bar's sub-menus by their full path of captions.
QHash<QString, const BarItem*> barSubMenus(const QVector<BarItem>& items) {
  QHash<QString, const BarItem*> out;
  for (const BarItem& i : items)
    if (i.subMenu) out.insert(i.path.isEmpty() ? i.caption : i.path + QLatin1Char('/') + i.caption, &i);
  return out;
}

// The items above a bar item, top first; empty when one is missing. A
// caption may hold "/" itself ("Stok Artır/Azalt"), so the path is walked up
// through each sub-menu's own path rather than split.
QVector<const BarItem*> barPath(const QHash<QString, const BarItem*>& subs, const QString& path) {
  QVector<const BarItem*> out;
  for (QString full = path; !full.isEmpty();) {
    const BarItem* sub = subs.value(full);
    if (!sub) return {};
    out.prepend(sub);
    full = sub->path;
  }
  return out;
}

}  // namespace

QVector<MenuLine> TFormAnaForm::menuLines() const {
  QVector<MenuLine> lines;
  for (const MenuEntry& e : kPopupMenu) {
    if (!e.handler) continue;
    MenuLine l;
    l.compCins = QStringLiteral("P");
    int k = 0;
    l.names[k] = l.captions[k] = plainCaption(QString::fromUtf8(e.top));
    l.visible[k++] = true;
    if (e.sub) {
      l.names[k] = l.captions[k] = plainCaption(QString::fromUtf8(e.sub));
      l.visible[k++] = true;
    }
    l.names[k] = QString::fromUtf8(e.handler).chopped(5);
    l.captions[k] = plainCaption(QString::fromUtf8(e.caption));
    l.visible[k] = true;
    lines << l;
  }
  const bool shown = commandBarShown();
  const QHash<QString, const BarItem*> subs = barSubMenus(dxBarManager1->items());
  const auto visible = [shown](const BarItem& i) {
    return i.visibility == Visibility::Always || (shown && i.path.isEmpty());
  };
  for (const BarItem& item : dxBarManager1->items()) {
    if (item.subMenu) continue;
    QVector<const BarItem*> path = barPath(subs, item.path);
    if (path.isEmpty() && !item.path.isEmpty()) continue;
    path << &item;
    if (path.size() > 4) continue;
    MenuLine l;
    l.compCins = QStringLiteral("B");
    for (int k = 0; k < path.size(); ++k) {
      l.names[k] = path[k]->name;
      l.captions[k] = plainCaption(path[k]->caption);
      l.visible[k] = visible(*path[k]);
    }
    if (const Command* c = dxBarManager1->find(item.command); c && !c->shortcut.isEmpty()) {
      l.keys[path.size() - 1] = shortKey(c->shortcut);
      l.kisaYol = c->shortcut.toString(QKeySequence::PortableText);
    }
    lines << l;
  }
  return lines;
}

void TFormAnaForm::storeMenuLines() const { users::storeMenuLines(menuLines()); }

void TFormAnaForm::applyMenuRights() {
  QSet<QString> refused;
  const QHash<QString, const BarItem*> subs = barSubMenus(dxBarManager1->items());
  for (const BarItem& item : dxBarManager1->items()) {
    if (item.subMenu) continue;
    QStringList names;
    for (const BarItem* sub : barPath(subs, item.path)) names << sub->name;
    names << item.name;
    if (!currentuser::mayUseMenu(names)) refused << item.command;
  }
  for (const MenuEntry& e : kPopupMenu) {
    if (!e.handler) continue;
    const QStringList names{plainCaption(QString::fromUtf8(e.top)), e.sub ? plainCaption(QString::fromUtf8(e.sub)) : QString(),
                            QString::fromUtf8(e.handler).chopped(5)};
    if (!currentuser::mayUseMenu(names)) refused << QString::fromUtf8(e.handler);
  }
  dxBarManager1->setRefused(refused);
  // The pop-up main menu: its menus by their captions, its entries by their
  // commands.
  const std::function<void(QMenu*)> walk = [&](QMenu* menu) {
    for (QAction* a : menu->actions()) {
      if (QMenu* sub = a->menu()) {
        a->setVisible(currentuser::mayUseMenu({plainCaption(sub->title())}));
        walk(sub);
      } else if (!a->isSeparator() && !a->objectName().isEmpty()) {
        a->setVisible(!refused.contains(a->objectName() + QStringLiteral("Click")));
      }
    }
  };
  walk(PopupMenu20002);
  buildShownBar();
}
