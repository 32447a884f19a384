#include "invoices/Fatura_Belgesi.h"

#include "data/Ticari_Belge.h"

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
}

Fatura_Belgesi::~Fatura_Belgesi() {
  belge.Baslik_Kaydedildi = nullptr;
  ADOQuerySatir_Taksit.close();
  TableTaksitler.close();
}

void Fatura_Belgesi::Baslik_Sonrasi() {}
