// The mark of a finished invoice, on both engines: the window's leaving of
// a header (a move to another, a new header, the kind closed) marks an
// invoice with lines for every user and shows the mark at once; a locked
// user can no longer change a marked invoice, silently, while its
// Islem_Toplam is above 0; an approval's invoice is marked again only when
// the window leaves it again.
#include <gtest/gtest.h>

#include <QDialog>

#include "data/Balmo_Language.h"
#include "invoices/OnayFixture.h"
#include "platform/Database.h"

namespace {

class BitmisIsaretle : public OnayTest {};
BALMO_ON_BOTH_ENGINES(BitmisIsaretle);

// Three invoices, the middle one without lines. Moving on from each and
// closing the kind marks the two with a line, whatever the user's lock;
// the one without stays open.
TEST_P(BitmisIsaretle, LeavingMarksOnlyAnInvoiceWithLines) {
  for (const char* kilit : {"False", "True"}) {
    SCOPED_TRACE(kilit);
    db->exec(L("DELETE FROM Satis_Alt"));
    db->exec(L("DELETE FROM Satis_Islem"));
    Aktif_Is_Bitimi_Kilitle = L(kilit);
    const qint64 a = yeni(Islem_Faturali_Toptan_Satis, 501);
    const qint64 b = yeni(Islem_Faturali_Toptan_Satis, 502, false);
    const qint64 c = yeni(Islem_Faturali_Toptan_Satis, 503);
    pencere(Islem_Faturali_Toptan_Satis);
    ASSERT_EQ(gosterilen(), a);
    EXPECT_EQ(isaret(a), L(""));
    h().next();
    EXPECT_EQ(isaret(a), L("K"));
    h().next();
    EXPECT_EQ(isaret(b), L(""));
    EXPECT_EQ(isaret(c), L(""));          // shown, not left
    belge->Turu_Ac(Islem_Faturali_Alis);  // another kind closes these
    EXPECT_EQ(isaret(c), L("K"));
    EXPECT_EQ(isaret(b), L(""));
    EXPECT_TRUE(notices->notices.isEmpty());
  }
}

// A new header leaves the one shown; the header shown keeps the mark when
// the window comes back to it, without reading the headers again.
TEST_P(BitmisIsaretle, ANewHeaderLeavesTheShownOneAndItShowsTheMark) {
  const qint64 a = yeni(Islem_Faturali_Toptan_Satis, 501);
  const qint64 b = yeni(Islem_Faturali_Toptan_Satis, 502);
  pencere(Islem_Faturali_Toptan_Satis);
  h().append();
  EXPECT_EQ(isaret(a), L("K"));
  h().cancel();
  git(b);
  git(a);
  EXPECT_EQ(textOf(h(), L("Kesideci")), L("K"));
}

// Back on a marked invoice: a locked user's header edit, line edit and new
// line are refused without a word, the invoice as it was; a user without
// the lock, or any user on an invoice whose Islem_Toplam is 0, edits it.
TEST_P(BitmisIsaretle, ALockedUserCannotChangeAMarkedInvoiceWithATotal) {
  const struct {
    const char* kilit;
    double toplam;
    bool duzenlenir;
  } cases[] = {{"True", 1000, false}, {"False", 1000, true}, {"True", 0, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.kilit << " " << c.toplam);
    db->exec(L("DELETE FROM Satis_Alt"));
    db->exec(L("DELETE FROM Satis_Islem"));
    Aktif_Is_Bitimi_Kilitle = L(c.kilit);
    const qint64 a = yeni(Islem_Faturali_Toptan_Satis, 501, true, {{L("Toplam_Fiyat"), c.toplam}});
    yeni(Islem_Faturali_Toptan_Satis, 502);
    pencere(Islem_Faturali_Toptan_Satis);
    h().next();
    h().prior();
    ASSERT_EQ(gosterilen(), a);
    ASSERT_EQ(textOf(h(), L("Kesideci")), L("K"));

    bool baslik = guard([&] { h().edit(); });
    EXPECT_EQ(baslik && h().editing(), c.duzenlenir);
    if (h().editing()) h().cancel();
    lines().first();
    bool satir = guard([&] { lines().edit(); });
    EXPECT_EQ(satir && lines().editing(), c.duzenlenir);
    if (lines().editing()) lines().cancel();
    guard([&] { lines().append(); });
    EXPECT_EQ(lines().state() == DatasetState::Insert, c.duzenlenir);
    if (lines().editing()) lines().cancel();
    EXPECT_TRUE(notices->notices.isEmpty());
    EXPECT_TRUE(script.shown().isEmpty());
    EXPECT_EQ(isaret(a), L("K"));
  }
}

// Approved from the list with the window standing on it, the invoice stays
// approved while the approver moves on; the window coming back and leaving
// it again marks it again.
TEST_P(BitmisIsaretle, AnApprovedInvoiceIsMarkedAgainOnlyWhenLeftAgain) {
  const qint64 a = bitmis(Islem_Faturali_Toptan_Satis, 501);
  const qint64 b = yeni(Islem_Faturali_Toptan_Satis, 502);
  pencere(Islem_Faturali_Toptan_Satis);
  ASSERT_EQ(gosterilen(), a);
  script.onDialog([&](QDialog&) {
    EXPECT_TRUE(Fatura_Onayla(*fatura, a));
    EXPECT_TRUE(Onay_Listesi_Acik(*belge));
    return int(QDialog::Rejected);
  });
  EXPECT_FALSE(Onaylanmayanlemler1Click(*fatura, frame.get()));
  EXPECT_FALSE(Onay_Listesi_Acik(*belge));
  EXPECT_EQ(gosterilen(), a);
  EXPECT_EQ(isaret(a), L(""));
  git(b);
  EXPECT_EQ(isaret(a), L(""));
  git(a);
  git(b);
  EXPECT_EQ(isaret(a), L("K"));
}

}  // namespace
