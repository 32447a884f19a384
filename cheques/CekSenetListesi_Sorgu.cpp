/*
 * Turns the window's choices into one Select statement and the list of values to bind to it,
 * without touching a database. The statement grows line by line: a fixed head, then one "and"
 * condition for each choice that applies, then the order. The user's values travel as parameters
 * and not as part of the text, so each placeholder written must have its value appended under the
 * same name. Sort fields cannot be bound and are therefore checked against the list from
 * cekSenetListeSiralari.
 */
#include "cheques/CekSenetListesi_Sorgu.h"

#include <QDateTime>
#include <QTime>

#include "platform/Dialect.h"

// These strings are shown in the window's sort list and also go into Order By, so each must remain
// a valid column of the statement. Their order is the starting priority.
QStringList cekSenetListeSiralari(bool islemeGore) {
  QStringList out{QStringLiteral("Portfoy.Doviz")};
  if (islemeGore) out << QStringLiteral("Cek_Senet_Alt.Islem_Turu");
  out << QStringLiteral("Portfoy.Vade") << QStringLiteral("Cek_Senet_Alt.Car_Kod")
      << QStringLiteral("Cek_Senet_Alt.Tarih") << QStringLiteral("Cek_Senet_Alt.Portfoy");
  return out;
}

CekSenetListeSorgu cekSenetListeSorgu(const CekSenetListeFiltre& f) {
  CekSenetListeSorgu out;
  // The last line holds a Where that is present in each statement, so later conditions can simply
  // begin with "and". Cari_Kod is joined twice, for the card's holder and for the line's account,
  // and needs the alias Hesap the second time. The inner joins drop lines that have no slip or no
  // card.
  QStringList sql{
      QStringLiteral("Select Cek_Senet_Alt.Portfoy,Cek_Senet_Alt.CekSenet,Cek_Senet_Alt.Islem_Turu,"),
      QStringLiteral("Cek_Senet_Alt.Tarih,Cek_Senet_Alt.Car_Kod,Portfoy.Vade,Cek_Senet.Islem_Turu As Ana_Islem_Turu,"),
      QStringLiteral("Portfoy.Tutar,Portfoy.Banka_Adi,Portfoy.Sube,Portfoy.Hesap_no,Portfoy.Cek_no,Portfoy.Doviz,"
                     "Cek_Senet_Alt.Kayit_No,Portfoy.Kayit_No As Kayit_No_1,"),
      QStringLiteral("Portfoy.Son_Hareket_Tar,Portfoy.Son_Borclu,Portfoy.Son_Durum,"),
      QStringLiteral("Cari_Kod.Ad As Son_Borclu_Ad,Cari_Kod.Soyad As Son_Borclu_Soyad,"),
      // The line's own account, by name.
      QStringLiteral("Hesap.Ad As Ad,Hesap.Soyad As Soyad"),
      QStringLiteral("From Cek_Senet_Alt"),
      QStringLiteral("Inner Join Cek_Senet On Cek_Senet.Kayit_No=Cek_Senet_Alt.Islem_No"),
      QStringLiteral("Inner Join Portfoy On Portfoy.Portfoy=Cek_Senet_Alt.Portfoy"),
      // Every card is kept: the holder's and the account's names are empty
      // when the register has no such account.
      QStringLiteral("Left Join Cari_Kod On Cari_Kod.Cari_Kod=Portfoy.Son_Borclu"),
      QStringLiteral("Left Join Cari_Kod Hesap On Hesap.Cari_Kod=Cek_Senet_Alt.Car_Kod"),
      QStringLiteral("Where Cek_Senet_Alt.Islem_No>0")};
  const auto bind = [&](const QString& name, const QVariant& value) { out.params.append({name, value}); };
  // Either end may be left empty and then sets no limit. With only a lower code, the account range
  // adds "and Cek_Senet_Alt.Car_Kod>=:Car_Kod1" and one value.
  const auto range = [&](const QString& column, const QString& name, const QString& from, const QString& to) {
    if (!from.isEmpty()) {
      sql << QStringLiteral("and ") + column + QStringLiteral(">=:") + name + QLatin1Char('1');
      bind(name + QLatin1Char('1'), from);
    }
    if (!to.isEmpty()) {
      sql << QStringLiteral("and ") + column + QStringLiteral("<=:") + name + QLatin1Char('2');
      bind(name + QLatin1Char('2'), to);
    }
  };
  range(QStringLiteral("Cek_Senet_Alt.Car_Kod"), QStringLiteral("Car_Kod"), f.cariKod1, f.cariKod2);
  range(QStringLiteral("Cek_Senet_Alt.Portfoy"), QStringLiteral("Portfoy"), f.portfoy1, f.portfoy2);

  // Whole days: from the first day's start to before the day after the last.
  const auto days = [&](const QString& column, const QString& name, const QDate& from, const QDate& to) {
    // For 1 to 5 March the bounds are 1 March 00:00, included, and 6 March 00:00, excluded, so a
    // movement late on the 5th still counts. Comparing with "<=" on the 5th at midnight would lose
    // it.
    sql << QStringLiteral("and ") + column + QStringLiteral(">=:") + name + QStringLiteral("1 and ") + column +
               QStringLiteral("<:") + name + QLatin1Char('2');
    bind(name + QLatin1Char('1'), QDateTime(from, QTime(0, 0)));
    bind(name + QLatin1Char('2'), QDateTime(to.addDays(1), QTime(0, 0)));
  };
  if (f.tarihVar) days(QStringLiteral("Cek_Senet_Alt.Tarih"), QStringLiteral("Tarih"), f.tarih1, f.tarih2);
  if (f.vadeVar) days(QStringLiteral("Portfoy.Vade"), QStringLiteral("Vade"), f.vade1, f.vade2);

  range(QStringLiteral("Cek_Senet_Alt.Ozel_Kod"), QStringLiteral("Ozel_Kod"), f.ozelKod1, f.ozelKod2);

  // A ticked list becomes one placeholder per text.
  const auto among = [&](const QString& column, const QString& name, const QStringList& values) {
    // An empty list adds no condition, as "In ()" is not valid SQL; the column is then not
    // filtered.
    if (values.isEmpty()) return;
    QStringList marks;
    for (int i = 0; i < values.size(); ++i) {
      // Numbering gives each text a name of its own: two texts under "Durum" yield "In
      // (:Durum0,:Durum1)".
      const QString p = name + QString::number(i);
      marks << QLatin1Char(':') + p;
      bind(p, values.at(i));
    }
    sql << QStringLiteral("and %1 In (%2)").arg(column, marks.join(QLatin1Char(',')));
  };
  among(QStringLiteral("Cek_Senet_Alt.Islem_Turu"), QStringLiteral("Durum"), f.durumlar);
  among(QStringLiteral("Cek_Senet.Islem_Turu"), QStringLiteral("Tur"), f.turler);

  switch (f.sonIslem) {
    case CekSenetListeFiltre::SonIslem::Son:
      // A line is its document's last movement when the card carries the line's own Kayit_No. The
      // other two states use the opposite test or none.
      sql << QStringLiteral("and Cek_Senet_Alt.Kayit_No=Portfoy.Kayit_No");
      // With both boxes ticked either kind will do, so the tests are joined by "or" within
      // brackets; without the brackets the "or" would escape the conditions before it. With
      // neither ticked, Tur is not tested.
      if (f.portfoyde && f.cirolu) {
        sql << QStringLiteral("and (Portfoy.Tur=:Tur_P or Portfoy.Tur=:Tur_C)");
        bind(QStringLiteral("Tur_P"), QStringLiteral("P"));
        bind(QStringLiteral("Tur_C"), QStringLiteral("C"));
      } else if (f.cirolu) {
        sql << QStringLiteral("and Portfoy.Tur=:Tur_C");
        bind(QStringLiteral("Tur_C"), QStringLiteral("C"));
      } else if (f.portfoyde) {
        sql << QStringLiteral("and Portfoy.Tur=:Tur_P");
        bind(QStringLiteral("Tur_P"), QStringLiteral("P"));
      }
      break;
    case CekSenetListeFiltre::SonIslem::Onceki:
      sql << QStringLiteral("and Cek_Senet_Alt.Kayit_No<>Portfoy.Kayit_No");
      break;
    case CekSenetListeFiltre::SonIslem::Hepsi:
      break;
  }

  // Only the offered fields reach the statement, empty values first on
  // every engine; the line number settles ties.
  const QStringList offered = cekSenetListeSiralari();
  // Unknown fields and repeats are dropped, and the first place of a repeated field counts.
  QStringList fields, order;
  for (const QString& s : f.siralama)
    if (offered.contains(s) && !fields.contains(s)) fields << s;
  for (const QString& s : fields) order << Dialect::orderKey(s);
  // This key also keeps Order By from being empty when no sort field was passed on.
  order << QStringLiteral("Cek_Senet_Alt.Kayit_No");
  sql << QStringLiteral("Order By ") + order.join(QLatin1Char(','));
  out.sql = sql.join(QLatin1Char('\n'));
  return out;
}
