#include "invoices/Fatura_Belgesi.h"

#include "data/Ticari_Belge.h"
#include "invoices/Satis_Islem_Musteri.h"

Fatura_Belgesi::Fatura_Belgesi(Ticari_Belge& b)
    : belge(b),
      TableTaksitler(&b.connection(),
                     QStringLiteral("Select * From Taksitler Where Islem_No=:Kayit_No Order By Vade_Tarihi")),
      ADOQuerySatir_Taksit(&b.connection()) {
  TableTaksitler.name = QStringLiteral("TableTaksitler");
  ADOQuerySatir_Taksit.name = QStringLiteral("ADOQuerySatir_Taksit");
  TableTaksitler.setUpdateTable(QStringLiteral("Taksitler"));
  ADOQuerySatir_Taksit.setUpdateTable(QStringLiteral("Taksitler"));
  TableTaksitler.setParamsFrom(&belge.TableSatis_Isl_Irs);
  belge.Baslik_Kaydedildi = [this] { Baslik_Sonrasi(); };
  // The customer typed into the header is written first in its save, and
  // waits only as long as the header's edit: saved with it, or given up
  // with it.
  belge.Baslik_Ile_Kaydet = [this] {
    if (Yeni_Musteri_Ekle) Musteri_Kaydet(*this);
  };
  musteriDinleyici_ = belge.TableSatis_Isl_Irs.addListener([this](DataEvent e, Field*) {
    if ((e == DataEvent::StateChanged || e == DataEvent::Posted) && !belge.TableSatis_Isl_Irs.editing())
      Yeni_Musteri_Ekle = false;
  });
}

Fatura_Belgesi::~Fatura_Belgesi() {
  belge.Baslik_Kaydedildi = nullptr;
  belge.Baslik_Ile_Kaydet = nullptr;
  belge.TableSatis_Isl_Irs.removeListener(musteriDinleyici_);
  ADOQuerySatir_Taksit.close();
  TableTaksitler.close();
}

void Fatura_Belgesi::Baslik_Sonrasi() {}
