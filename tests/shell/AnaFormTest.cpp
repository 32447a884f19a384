// The main window's notification panel: shown at once with its texts and
// hidden by its timer after the seconds its caller gives.
#include <gtest/gtest.h>

#include <QFrame>
#include <QLabel>
#include <QTest>
#include <QTimer>

#include "shell/AnaForm.h"

namespace {

TEST(NotificationPanel, ShowsAtOnceAndHidesAfterTheGivenSeconds) {
  TFormAnaForm form;
  form.show();
  EXPECT_FALSE(form.Panel1->isVisible());
  EXPECT_FALSE(form.Timer1->isActive());

  form.Bilgi_Goster(QStringLiteral("Stok Kodu Boş Olamaz"), QStringLiteral("Kontrol"), 1.5, QStringLiteral("Arial"),
                    0xFFFFFF, 14);
  EXPECT_TRUE(form.Panel1->isVisible());
  EXPECT_EQ(form.Label1->text(), QStringLiteral("Kontrol"));
  EXPECT_EQ(form.Label2->text(), QStringLiteral("Stok Kodu Boş Olamaz"));
  EXPECT_EQ(form.Label2->font().family(), QStringLiteral("Arial"));
  EXPECT_EQ(form.Label2->font().pointSize(), 14);
  EXPECT_TRUE(form.Timer1->isActive());
  EXPECT_EQ(form.Timer1->interval(), 1500);

  // No seconds: the texts change, the running timer keeps its time.
  form.Bilgi_Goster(QStringLiteral("İkinci"), QStringLiteral("Başlık"), 0);
  EXPECT_EQ(form.Label2->text(), QStringLiteral("İkinci"));
  EXPECT_EQ(form.Timer1->interval(), 1500);
  EXPECT_TRUE(form.Timer1->isActive());

  form.Timer1Timer();
  EXPECT_FALSE(form.Panel1->isVisible());
  EXPECT_FALSE(form.Timer1->isActive());

  // A later call restarts the timer with its own interval; the panel goes
  // when it fires.
  form.Bilgi_Goster(QStringLiteral("Üçüncü"), QStringLiteral("Başlık"), 0.05);
  EXPECT_EQ(form.Timer1->interval(), 50);
  EXPECT_TRUE(QTest::qWaitFor([&] { return !form.Panel1->isVisible(); }, 2000));
  EXPECT_FALSE(form.Timer1->isActive());

  // Without seconds and without a running timer the panel stays.
  form.Bilgi_Goster(QStringLiteral("Kalır"), QStringLiteral("Başlık"), 0);
  QTest::qWait(100);
  EXPECT_TRUE(form.Panel1->isVisible());
}

}  // namespace
