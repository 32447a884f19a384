/*
 * Puts the repair jobs of repairjobs behind buttons and reports how they end. A click goes through
 * guard to a handler, which runs its job synchronously on the company connection, rereads shared
 * datasets the job has changed where that is needed, and then shows a message. Jobs report failure
 * by throwing, so the lines after a job call run only when it has succeeded. The e-document copies
 * also open a second connection, to the central database whose address is edited in the same
 * window.
 */
#include "shell/CariKodCont.h"

#include <QDate>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "data/DataModule1.h"
#include "data/DataModule2.h"
#include "data/DataModule4.h"
#include "data/Fields.h"
#include "platform/Dataset.h"
#include "platform/Dialogs.h"
#include "platform/Frame.h"
#include "platform/NamedControls.h"
#include "shell/CariKodCont_Isler.h"

namespace {

const QString kCaption = QStringLiteral("Cari Kod Kontrol");

// A shared dataset read again after a job changed its table, unless a row
// is being typed in it.
void reread(Dataset& d) {
  // A closed dataset stays closed, and each requery has a guard of its own, apart from the job
  // that has already been committed.
  if (d.active() && !d.editing()) guard([&d] { d.requery(); });
}

void rereadEInvoiceQueries() {
  // Without the module there are no open queries to bring up to date.
  if (!DataModule4) return;
  TDataModule4& m = *DataModule4;
  for (Dataset* d : {&m.ADOQueryEFAtura_Ust, &m.AdoqueryEFAtura_Alt, &m.AdoqueryEFAtura_Vergi,
                     &m.ADOQueryEFatura_Internet, &m.ADOQueryEFatura_Internet2, &m.ADOQueryEFatura_Doviz,
                     &m.ADOQueryEFatura_Irsaliye, &m.ADOQueryEFatura_Sifir_KDV, &m.ADOQueryEFatura_Siparis,
                     &m.ADOQueryEDefter_Ust, &m.ADOQueryEDefterKayit_Detayi, &m.ADOQueryEDefterMuhasebe_Kaydi})
    reread(*d);
}

// The connection every job here works on; DataModule1 must exist.
Connection& company() { return DataModule1->ADOZNT; }

}  // namespace

TFormCariKodCont::TFormCariKodCont(QWidget* parent) : QDialog(parent) {
  setObjectName(L("FormCariKodCont"));
  setWindowTitle(kCaption);
  // setWindowFlags replaces the whole set, so Qt::Dialog has to be named again.
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

  auto* layout = new QVBoxLayout(this);
  Label1 = namedLabel(this, "Label1",
                      L("Cari Kod'a Sahip Kayıtları Kontrol Eder Eksiklikleri Tamamlar.\n"
                        "İşlemi Başlatabilmek İçin Kontrol et Butonuna Basınız."));
  Label2 = namedLabel(this, "Label2", L("İşlem Yapılmadı"));
  ProgressBar1 = new QProgressBar(this);
  ProgressBar1->setObjectName(L("ProgressBar1"));
  ProgressBar1->setRange(0, 100);
  ProgressBar1->setValue(0);
  layout->addWidget(Label1);
  layout->addWidget(Label2);
  layout->addWidget(ProgressBar1);

  BitBtn1 = namedButton(this, "BitBtn1", L("&Kontrol Et"));
  BitBtn3 = namedButton(this, "BitBtn3", L("Barkodları Kontrol Et"));
  BitBtn4 = namedButton(this, "BitBtn4", L("Çek Senet Kontrolü"));
  BitBtn5 = namedButton(this, "BitBtn5", L("Islem Türü Değişikliği"));
  BitBtn6 = namedButton(this, "BitBtn6", L("Muhasebe Dosyası Oluştur"));
  BitBtn7 = namedButton(this, "BitBtn7", L("Birimleri ve Satır Miktar Alanını Kontrol Et"));
  BitBtn11 = namedButton(this, "BitBtn11", L("EFAtura Aktar"));
  BitBtn12 = namedButton(this, "BitBtn12", L("BitBtn12"));
  BitBtn13 = namedButton(this, "BitBtn13", L("EDefter"));
  BitBtn2 = namedButton(this, "BitBtn2", L("&Kapat"));
  auto* jobs = new QGridLayout;
  jobs->addWidget(BitBtn1, 0, 0);
  jobs->addWidget(BitBtn3, 0, 1);
  jobs->addWidget(BitBtn4, 1, 0);
  jobs->addWidget(BitBtn5, 1, 1);
  jobs->addWidget(BitBtn6, 2, 0);
  jobs->addWidget(BitBtn7, 2, 1);
  jobs->addWidget(BitBtn11, 3, 0);
  jobs->addWidget(BitBtn12, 3, 1);
  jobs->addWidget(BitBtn13, 4, 0);
  jobs->setColumnStretch(0, 1);
  jobs->setColumnStretch(1, 1);
  layout->addLayout(jobs);

  auto* central = new QGroupBox(L("Merkezi E-Belge Veritabanı"), this);
  central->setObjectName(L("centralDatabaseGroup"));
  auto* centralRow = new QHBoxLayout(central);
  centralDatabaseLabel = namedLabel(central, "centralDatabaseLabel", L("Adres"));
  centralDatabaseEdit = new QLineEdit(central);
  centralDatabaseEdit->setObjectName(L("centralDatabaseEdit"));
  centralDatabaseEdit->setPlaceholderText(L("postgresql://kullanıcı@sunucu:5432/efatura"));
  centralDatabaseEdit->setMinimumWidth(330);
  saveCentralDatabase = namedButton(central, "saveCentralDatabase", L("Kaydet"));
  centralRow->addWidget(centralDatabaseLabel);
  centralRow->addWidget(centralDatabaseEdit, 1);
  centralRow->addWidget(saveCentralDatabase);
  layout->addWidget(central);

  auto* foot = new QHBoxLayout;
  foot->addStretch(1);
  foot->addWidget(BitBtn2);
  layout->addLayout(foot);

  // Ties a button to a handler of this class. The call goes through guard because the jobs throw,
  // and an exception must not leave a slot into Qt's event loop.
  const auto run = [this](QPushButton* b, void (TFormCariKodCont::*job)()) {
    connect(b, &QPushButton::clicked, this, [this, job] { guard([this, job] { (this->*job)(); }); });
  };
  run(BitBtn1, &TFormCariKodCont::BitBtn1Click);
  run(BitBtn3, &TFormCariKodCont::BitBtn3Click);
  run(BitBtn4, &TFormCariKodCont::BitBtn4Click);
  run(BitBtn5, &TFormCariKodCont::BitBtn5Click);
  run(BitBtn7, &TFormCariKodCont::BitBtn7Click);
  run(BitBtn11, &TFormCariKodCont::BitBtn11Click);
  run(BitBtn12, &TFormCariKodCont::BitBtn12Click);
  run(BitBtn13, &TFormCariKodCont::BitBtn13Click);
  run(saveCentralDatabase, &TFormCariKodCont::saveCentralDatabaseClick);
  connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);

  centralDatabaseEdit->setText(repairjobs::centralDatabase());
  // The maintenance log, which the register rebuild writes to.
  guard([] {
    // Opened here because reread passes over a closed dataset: without this the new log row would
    // not be fetched after BitBtn1Click.
    Dataset& log = DataModule1->TableBakim_Depo;
    if (!log.active()) log.open();
  });
  // Comes last, since the size hint is only right once all controls are in the layout.
  setFixedSize(sizeHint());
}

TFormCariKodCont::~TFormCariKodCont() = default;

void TFormCariKodCont::showDone(const QString& message) { dialogs::information(message); }

void TFormCariKodCont::BitBtn1Click() {
  // The job gives no progress, so the bar knows two states: 0 while it runs, 100 when it has
  // returned. If the job throws, the bar stays at 0 and Label2 keeps its text.
  ProgressBar1->setValue(0);
  const repairjobs::RegisterResult r = repairjobs::rebuildAccountRegister(company(), QDate::currentDate());
  ProgressBar1->setValue(100);
  Label2->setText(L("İşlem Gördü"));
  Label2->setStyleSheet(QStringLiteral("color: red"));
  reread(DataModule2->TableCariKod);
  reread(DataModule2->TableMusteri);
  reread(DataModule1->TableBakim_Depo);
  // Refused rows do not undo the others: the job is already committed here, and the warning only
  // lists what was left out.
  if (r.refused > 0) {
    // Ten reasons at most keep the message readable; with 14 refused rows it shows ten lines and
    // then "...".
    QStringList shown = r.reasons.mid(0, 10);
    if (r.reasons.size() > shown.size()) shown << QStringLiteral("...");
    dialogs::warning(
        L("Cari kodlar tamamlandı, %1 kayıt yazılamadı:\n%2").arg(r.refused).arg(shown.join(QLatin1Char('\n'))),
        kCaption);
  }
}

void TFormCariKodCont::BitBtn3Click() {
  repairjobs::registerBarcodes(company());
  showDone(L("Bitti"));
}

void TFormCariKodCont::BitBtn4Click() {
  repairjobs::repairChequeSlips(company());
  showDone(L("İşlem Bitti"));
}

void TFormCariKodCont::BitBtn5Click() {
  // The question comes before the first statement, since the job deletes rows as well as changing
  // them.
  if (dialogs::question(L("İŞLEME BAŞLAMADAN ÖNCE MUTLAKA YEDEK ALINIZ...!, İŞLEME DEVAM ETMEK İSTİYORMUSUNUZ...?"),
                        L("YEDEK ALMA UYARISI")) != dialogs::Answer::Yes)
    return;
  repairjobs::repairKindsAndKeys(company());
  showDone(L("Bitti"));
}

void TFormCariKodCont::BitBtn7Click() {
  repairjobs::convertCurrencyAndUnits(company());
  // These datasets show tables the job writes to: settings, currencies and the account-code
  // register.
  reread(DataModule2->TableSistem);
  reread(DataModule2->TablePara);
  reread(DataModule2->TableCariKod);
  showDone(L("İşlem Bitti"));
}

void TFormCariKodCont::BitBtn11Click() {
  // Throws when no address is stored, when it names the company database itself or when it cannot
  // be reached, so nothing is copied then. The connection is owned by this handler and goes with
  // it.
  auto central = repairjobs::openCentralDatabase(company());
  repairjobs::copyEInvoiceFromCentral(*central, company());
  // Reached only after the copy has been committed, so the queries read the new rows.
  rereadEInvoiceQueries();
  showDone(L("İşlem Bitti"));
}

void TFormCariKodCont::BitBtn12Click() {
  // Opened before the question, so that a missing or unreachable central database is reported
  // before the user is asked to decide.
  auto central = repairjobs::openCentralDatabase(company());
  if (dialogs::question(L("Şirketin e-fatura tanımları merkezi e-belge veritabanına aktarılacak ve oradaki "
                          "tanımların yerini alacak. Devam etmek istiyor musunuz?"),
                        L("Merkezi Veritabanına Aktar")) != dialogs::Answer::Yes)
    return;
  // Source first, target second, the reverse of BitBtn11Click. The company's tables are only read,
  // so no query of this program needs rereading.
  repairjobs::copyEInvoiceToCentral(company(), *central);
  showDone(L("İşlem Bitti"));
}

void TFormCariKodCont::BitBtn13Click() {
  auto central = repairjobs::openCentralDatabase(company());
  repairjobs::copyELedgerFromCentral(*central, company());
  // The shared list holds the e-ledger queries as well as the e-invoice ones, so one call serves
  // both copies.
  rereadEInvoiceQueries();
  showDone(L("İşlem Bitti"));
}

void TFormCariKodCont::saveCentralDatabaseClick() {
  // Throws for an address it refuses; the field then keeps the typed text for correction and no
  // success message appears.
  repairjobs::setCentralDatabase(centralDatabaseEdit->text());
  // Read back so that the field shows what was stored, without the blanks around it.
  centralDatabaseEdit->setText(repairjobs::centralDatabase());
  dialogs::information(L("Merkezi e-belge veritabanının adresi kaydedildi."), L("Merkezi E-Belge Veritabanı"));
}
