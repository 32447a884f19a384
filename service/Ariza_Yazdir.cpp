#include "service/Ariza_Yazdir.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QVariant>
#include <QVector>

#include "data/Belge_Komutlari.h"
#include "data/DataModule1.h"
#include "data/Fields.h"
#include "data/Globals.h"
#include "data/Rapor_Sablonu.h"
#include "platform/Database.h"
#include "platform/Dataset.h"
#include "platform/Dialect.h"
#include "platform/DisplayFormat.h"
#include "platform/Report.h"
#include "schema/Model.h"
#include "schema/Upgrade.h"
#include "service/Ariza_Formu.h"

namespace {

// Rows of one statement, the columns spelled as the database model spells
// them (PostgreSQL hands the names back in lower case).
struct ArzYzdRows {
  QStringList columns;
  QVector<QVariantList> values;

  QVariant at(int row, const QString& name) const {
    for (int c = 0; c < columns.size(); ++c)
      if (columns[c].compare(name, Qt::CaseInsensitive) == 0) return values.value(row).value(c);
    return {};
  }
};

QString arzYzdSpelled(const QString& name, const QString& table) {
  if (!table.isEmpty()) {
    try {
      const schema::TableDef def = schema::Upgrade::finalTable(table);
      if (const schema::ColumnDef* c = def.column(name)) return c->name;
    } catch (const DatabaseError&) {
    }
  }
  return name;
}

QVariant arzYzdTyped(const Field& f) {
  if (f.isNull()) return {};
  switch (f.dataType()) {
    case FieldType::Integer: return f.asInteger();
    case FieldType::Float: return f.asFloat();
    case FieldType::DateTime: return f.asDateTime();
    default: return f.value();
  }
}

ArzYzdRows arzYzdSelect(Connection& c, const QString& table, const QString& sql, const SqlParams& params) {
  Dataset ds(&c, sql);
  for (const auto& [name, value] : params) ds.setParam(name, value);
  ds.open();
  ArzYzdRows r;
  const QVector<Field*> fields = ds.fields();
  for (Field* f : fields) r.columns << arzYzdSpelled(f->fieldName(), table);
  for (ds.first(); !ds.eof(); ds.next()) {
    QVariantList row;
    row.reserve(fields.size());
    for (Field* f : fields) row << arzYzdTyped(*f);
    r.values << row;
  }
  ds.close();
  return r;
}

// Money columns print with two decimals; quantities, rates and hours as
// they are, with the decimals they have.
bool arzYzdAmount(const QString& column) {
  const QString n = column.toLower();
  if (n.endsWith(QLatin1String("_o")) || n == QLatin1String("miktar")) return false;
  static const char* const parts[] = {"ucr", "fiyat", "tutar", "bedel", "miktar", "pesinat", "kalan", "toplam", "kdv"};
  for (const char* p : parts)
    if (n.contains(QLatin1String(p))) return true;
  return false;
}

QString arzYzdMask(const QString& column) {
  return arzYzdAmount(column) ? QStringLiteral("#,##0.00") : QStringLiteral("#,##0.####");
}

// A value as a template shows it: numbers finished as text, dates left to
// the report layer (dd.mm.yyyy, with the time when it is not midnight).
QVariant arzYzdShown(const QString& column, const QVariant& v) {
  if (!v.isValid() || v.isNull()) return QString();
  if (v.userType() == QMetaType::Double) return displayformat::formatNumber(arzYzdMask(column), v.toDouble());
  return v;
}

// What one print of a repair form hands to its template.
struct ArzYzdVeri {
  QStringList columns;
  QVector<QVariantList> rows;
  QVector<QPair<QString, QVariant>> values;  // a later name wins
  QVector<QPair<QString, QString>> masks;

  void value(const QString& name, const QVariant& v) { values.append({name, v}); }

  // One row's columns as "<prefix>.<column>" and, with bare, by their names.
  void single(const QString& prefix, const ArzYzdRows& r, bool bare) {
    for (int c = 0; c < r.columns.size(); ++c) {
      const QVariant v = arzYzdShown(r.columns[c], r.values.isEmpty() ? QVariant() : r.values[0].value(c));
      value(prefix + QLatin1Char('.') + r.columns[c], v);
      if (bare) value(r.columns[c], v);
    }
  }
  // Several rows as "<prefix>.<column><n>" (from 1) and "<prefix>.Sayi".
  void numbered(const QString& prefix, const ArzYzdRows& r) {
    value(prefix + QStringLiteral(".Sayi"), int(r.values.size()));
    for (int row = 0; row < r.values.size(); ++row)
      for (int c = 0; c < r.columns.size(); ++c)
        value(QStringLiteral("%1.%2%3").arg(prefix, r.columns[c]).arg(row + 1),
              arzYzdShown(r.columns[c], r.values[row].value(c)));
  }

  void apply(Report& report) const {
    report.setRows(columns, rows);
    for (const auto& [name, mask] : masks) report.setFormat(name, mask);
    for (const auto& [name, v] : values) report.setVariable(name, v);
  }
};

// The current row of an open dataset, every field (looked-up and
// calculated ones too) by its name.
ArzYzdRows arzYzdCurrent(Dataset& ds, const QString& table) {
  ArzYzdRows r;
  if (!ds.active() || ds.isEmpty()) return r;
  QVariantList row;
  for (Field* f : ds.fields()) {
    r.columns << arzYzdSpelled(f->fieldName(), table);
    row << arzYzdTyped(*f);
  }
  r.values << row;
  return r;
}

QVariant arzYzdCurrentKey(Dataset& ds, const char* name) {
  if (!ds.active() || ds.isEmpty() || ds.state() == DatasetState::Insert) return 0;
  const QVariant v = ds.field(QLatin1String(name)).value();
  return v.isNull() ? QVariant(0) : v;
}

// The printable lines, one section after the other: the items brought in,
// the services, the parts. Each line is "Bolum" (1, 2, 3), its title
// "Bolum_Adi" and the same columns whatever its source.
void arzYzdLines(ArzYzdVeri& v, const ArzYzdRows& items, const ArzYzdRows& services, const ArzYzdRows& parts) {
  v.columns = QStringList{QStringLiteral("Bolum"), QStringLiteral("Bolum_Adi"), QStringLiteral("Kod"),
               QStringLiteral("Ad"),    QStringLiteral("Seri_No"),   QStringLiteral("Miktar"),
               QStringLiteral("Tutar"), QStringLiteral("Doviz"),     QStringLiteral("Aciklama")};
  struct Source {
    const ArzYzdRows& rows;
    int bolum;
    const char* title;
    const char *kod, *ad, *seri, *miktar, *tutar, *doviz, *aciklama;
  };
  const Source sources[] = {
      {items, 1, "Arızalı Ürünler", "Mal_Kodu", "Mal_Adi", "Seri_No", "Adet", "Ucret", "Ucret_Kur", "Ariza_Seb"},
      {services, 2, "Yapılan Hizmetler", "Hizmet_Kodu", "Servis_Adi", nullptr, nullptr, "Ucret", "Doviz",
       "Aciklama"},
      {parts, 3, "Parçalar", "Stok_Kodu", "Stok_Adi", "New_Seri_Nosu", "Miktar", "Fiyat", "Doviz", "Islem_Tipi"},
  };
  const auto text = [](const ArzYzdRows& r, int row, const char* name) {
    return name ? r.at(row, QLatin1String(name)) : QVariant();
  };
  for (const Source& s : sources)
    for (int row = 0; row < s.rows.values.size(); ++row) {
      const QVariant miktar = text(s.rows, row, s.miktar);
      const QVariant tutar = text(s.rows, row, s.tutar);
      v.rows << QVariantList{s.bolum,
                             QString::fromUtf8(s.title),
                             text(s.rows, row, s.kod),
                             text(s.rows, row, s.ad),
                             text(s.rows, row, s.seri),
                             miktar.isNull() ? QVariant() : QVariant(miktar.toDouble()),
                             tutar.isNull() ? QVariant() : QVariant(tutar.toDouble()),
                             text(s.rows, row, s.doviz),
                             text(s.rows, row, s.aciklama)};
    }
  v.masks << qMakePair(QStringLiteral("Miktar"), QStringLiteral("#,##0.##"))
          << qMakePair(QStringLiteral("Tutar"), QStringLiteral("#,##0.00"));
}

// Everything the repair form's templates see, read afresh from the
// database for the form's current header.
ArzYzdVeri arzYzdOku(Ariza_Formu& form, bool partRows) {
  Connection& c = form.connection();
  ArzYzdVeri v;
  const qint64 kayitNo = form.kayitNo();
  const SqlParams key{{QStringLiteral("Kayit_No"), kayitNo}};

  const ArzYzdRows header = arzYzdCurrent(form.TableAriza_Form, QStringLiteral("Ariza_Form"));
  const ArzYzdRows items = arzYzdSelect(
      c, QStringLiteral("Ariza_Alt"), QStringLiteral("Select * From Ariza_Alt Where Sira_No=:Kayit_No Order By Kayit_no"),
      key);
  const ArzYzdRows accessories = arzYzdSelect(
      c, QStringLiteral("Ariza_Emanet"),
      QStringLiteral("Select * From Ariza_Emanet Where Sira_No=:Kayit_No Order By Kayit_no"), key);
  const ArzYzdRows services =
      arzYzdSelect(c, QStringLiteral("Teknik_Servis"),
                   QStringLiteral("Select * From Teknik_Servis Where Islem_no=:Kayit_No Order By ") +
                       Dialect::orderKey(QStringLiteral("Servis_Adi")) + QStringLiteral(", Kayit_no"),
                   key);
  // "Yapılan Hizmetler" lists the services done, not those still open.
  const ArzYzdRows doneServices =
      arzYzdSelect(c, QStringLiteral("Teknik_Servis"),
                   QStringLiteral("Select * From Teknik_Servis Where Islem_no=:Kayit_No And Durum=:Durum Order By ") +
                       Dialect::orderKey(QStringLiteral("Servis_Adi")) + QStringLiteral(", Kayit_no"),
                   {{QStringLiteral("Kayit_No"), kayitNo}, {QStringLiteral("Durum"), QStringLiteral("True")}});
  const ArzYzdRows parts = arzYzdSelect(
      c, QStringLiteral("Ariza_Kll_Dgst"),
      QStringLiteral("Select * From Ariza_Kll_Dgst Where Islem_No=:Kayit_No Order By Kayit_no"), key);
  const SqlParams sarf{{QStringLiteral("Kayit_No"), kayitNo}, {QStringLiteral("Islem_Tipi"), QStringLiteral("Sarf")}};
  const ArzYzdRows consumed =
      arzYzdSelect(c, QStringLiteral("Ariza_Kll_Dgst"),
                   QStringLiteral("Select * From Ariza_Kll_Dgst Where Islem_No=:Kayit_No And Islem_Tipi=:Islem_Tipi "
                                  "Order By Kayit_no"),
                   sarf);
  const ArzYzdRows replaced = arzYzdSelect(c, QStringLiteral("Ariza_Kll_Dgst"),
                                           QStringLiteral("Select * From Ariza_Kll_Dgst Where Islem_No=:Kayit_No And "
                                                          "(Islem_Tipi Is Null Or Islem_Tipi<>:Islem_Tipi) "
                                                          "Order By Kayit_no"),
                                           sarf);
  // The periods of the service row the list stands on.
  const ArzYzdRows periods = arzYzdSelect(
      c, QStringLiteral("Teknik_Personel_Mesai"),
      QStringLiteral("Select * From Teknik_Personel_Mesai Where Islem_no=:Servis Order By Bas_Zamani, Kayit_no"),
      {{QStringLiteral("Servis"), arzYzdCurrentKey(form.TableTeknik_Servis, "Kayit_no")}});
  const ArzYzdRows trips = arzYzdSelect(
      c, QStringLiteral("Servis_Arac_Kll"),
      QStringLiteral("Select * From Servis_Arac_Kll Where Islem_No=:Kayit_No Order By Kayit_no"), key);
  // The detail texts of the item line the list stands on.
  Dataset& alt = form.TableAriza_Alt;
  const QString malKodu = alt.active() && !alt.isEmpty() ? textOf(alt, QStringLiteral("Mal_Kodu")) : QString();
  const ArzYzdRows detay =
      arzYzdSelect(c, QStringLiteral("Stok_Detay"), QStringLiteral("Select * From Stok_Detay Where Mal_Kodu=:Mal_Kodu"),
                   {{QStringLiteral("Mal_Kodu"), malKodu}});
  // The form's invoice and its lines.
  const ArzYzdRows invoice = arzYzdSelect(
      c, QStringLiteral("Satis_Islem"),
      QStringLiteral("Select * From Satis_Islem Where Ariza_Relation=:Kayit_No Order By Kayit_No"), key);
  const QVariant invoiceNo = invoice.values.isEmpty() ? QVariant(0) : invoice.at(0, QStringLiteral("Kayit_No"));
  const ArzYzdRows invoiceLines =
      arzYzdSelect(c, QStringLiteral("Satis_Alt"),
                   QStringLiteral("Select * From Satis_Alt Where Islem_No=:Fatura Order By ") +
                       Dialect::orderKey(QStringLiteral("Sira_Numarasi")) + QStringLiteral(", Kayit_No"),
                   {{QStringLiteral("Fatura"), invoiceNo.isNull() ? QVariant(0) : invoiceNo}});

  if (partRows) {
    // The parts request: a row per part of the form, every column by its name.
    v.columns = parts.columns;
    v.rows = parts.values;
    for (const QString& col : parts.columns)
      if (col.compare(QLatin1String("Kayit_no"), Qt::CaseInsensitive) != 0 &&
          col.compare(QLatin1String("Islem_No"), Qt::CaseInsensitive) != 0)
        v.masks << qMakePair(col, arzYzdMask(col));
  } else {
    arzYzdLines(v, items, doneServices, parts);
  }

  v.value(QStringLiteral("DATE"), QDate::currentDate());
  v.value(QStringLiteral("TIME"), QTime::currentTime().toString(QStringLiteral("hh:mm")));
  v.value(QStringLiteral("Unvani"), Firma_Unvani);
  v.single(QStringLiteral("Kll_Fatura"), invoice, false);
  v.numbered(QStringLiteral("Kll_Mlz"), invoiceLines);
  v.numbered(QStringLiteral("Ariza_Alt"), items);
  v.numbered(QStringLiteral("Ariza_Emanet"), accessories);
  v.numbered(QStringLiteral("Teknik_Servis"), services);
  v.numbered(QStringLiteral("Ariza_Kll_Dgst"), parts);
  v.numbered(QStringLiteral("Sarf_Parca"), consumed);
  v.numbered(QStringLiteral("Degisen_Parca"), replaced);
  v.numbered(QStringLiteral("Teknik_Personel_Mesai"), periods);
  v.numbered(QStringLiteral("Servis_Arac_Kll"), trips);
  v.single(QStringLiteral("Stok_Detay"), detay, true);
  // The form's own columns last: their bare names win over the others'.
  v.single(QStringLiteral("Ariza_Form"), header, true);
  return v;
}

// The report over the form: the template given, else the repair form's
// (the company's "Servis", else the one the program ships).
Report arzYzdRapor(Ariza_Formu& form, std::optional<Report> sablon, const QString& ad, bool partRows) {
  Report report = sablon ? std::move(*sablon) : Rapor_Sablonu(ad);
  arzYzdOku(form, partRows).apply(report);
  return report;
}

bool arzYzdHazir(Ariza_Formu& form) {
  Dataset& h = form.TableAriza_Form;
  return h.active() && !h.isEmpty() && h.state() != DatasetState::Insert && form.kayitNo() > 0;
}

}  // namespace

void Ariza_Yazdir(Ariza_Formu& form, QWidget* owner) {
  if (!arzYzdHazir(form)) return;
  Dataset& q = DataModule1->ADOQueryEvrak_Dokum;
  q.close();
  q.setParam(QStringLiteral("Islem_Turu"), form.islemTuru());
  q.open();
  std::optional<Report> sablon;
  if (!q.isEmpty()) {
    // The kind's extra templates; the form's own is not offered among them.
    if (!Listeden_Sec(owner, q, QStringLiteral("Evrak_Adi"), QStringLiteral("Evrak Döküm"), QStringLiteral("Evrak Adı")))
      return;
    // A chosen template whose file is missing prints with the form's own.
    const QString dosya = textOf(q, QStringLiteral("Dosya_Adi"));
    if (!dosya.isEmpty()) sablon = Report::load(setting(QStringLiteral("Fatura_Yol")), dosya);
  }
  arzYzdRapor(form, std::move(sablon), QStringLiteral("Servis"), false).preview(owner);
}

void Ariza_Tasarla(Ariza_Formu& form, QWidget* owner) {
  if (!arzYzdHazir(form)) return;
  arzYzdRapor(form, std::nullopt, QStringLiteral("Servis"), false).design(owner);
}

void Talep_Formu_Cikart(Ariza_Formu& form, QWidget* owner) {
  if (!arzYzdHazir(form)) return;
  arzYzdRapor(form, std::nullopt, QStringLiteral("Servis_Parca_Talep"), true).preview(owner);
}
