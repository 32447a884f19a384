// The exchange-rate download of the main window: the page of Sistem.Animasyon
// is fetched in the background and read by the rules of Doviz_Indir.
#include "data/Doviz_Indir.h"
#include "data/Fields.h"
#include "platform/Dialogs.h"
#include "platform/PageFetch.h"
#include "shell/AnaForm.h"

static_assert(TFormAnaForm::rateRetries == kRatePageRetries);

bool Doviz_Indir_Istendi = false;

void TFormAnaForm::DovizBilgilerininternettenek1Click() {
  if (rateDownloadRunning()) return;
  if (!HttpScan1) {
    HttpScan1 = makeRatePageFetch(this);
    HttpScan1->onPage = [this](const QString& body) { HttpScan1PageReceived(body); };
    HttpScan1->onError = [this](const QString& address, const QString& message, int code) {
      HttpScan1Error(address, message, code);
    };
  }
  Doviz_Indir_Istendi = true;
  HttpScan1->start(ratePageAddress());
}

bool TFormAnaForm::rateDownloadRunning() const { return HttpScan1 && HttpScan1->running(); }

void TFormAnaForm::HttpScan1PageReceived(const QString& body) {
  if (!Doviz_Indir_Istendi) return;
  // One page per request, whatever happens to it.
  Doviz_Indir_Istendi = false;
  const QString title = L("Döviz Bilgisi");
  Bilgi_Goster(L("Döviz Bilgisi Alınıyor.................!"), title, 1, QStringLiteral("MS Sans Serif"), 0, 12);
  Doviz_Bilgisi_Oku(body);
  Bilgi_Goster(L("Döviz Bilgisi Alınma İşlemi Tamamlandı.!"), title, 1);
}

void TFormAnaForm::HttpScan1Error(const QString&, const QString&, int) {
  Doviz_Indir_Istendi = false;
  dialogs::error(L("Internet Bağlantısını ve Ayarlarınızı Kontrol Ediniz...!"), L("Bağlantı Problemi"));
}
