#include <gtest/gtest.h>

#include "data/Ticari_Belge.h"
#include "invoices/Satis_Islem_Tutar.h"
#include "platform/Database.h"

namespace {

TEST(Eksi_Deger_Kont, NegativeBeyondATenthUnlessTheDocumentRepostsItself) {
  Connection c(QStringLiteral("sqlite::memory:"));
  c.open(Connection::OpenMode::Create);
  Ticari_Belge belge(c);
  EXPECT_FALSE(Eksi_Deger_Kont(belge, -0.05));
  EXPECT_FALSE(Eksi_Deger_Kont(belge, 0));
  EXPECT_TRUE(Eksi_Deger_Kont(belge, -0.2));
  for (Belge_Islemi i : {Belge_Islemi::Iptal, Belge_Islemi::Iptal_Yurutme, Belge_Islemi::Baslik_Sonrasi}) {
    Ticari_Belge::Islem islem(belge, i);
    EXPECT_FALSE(Eksi_Deger_Kont(belge, -0.2));
  }
}

}  // namespace
