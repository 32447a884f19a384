#include "data/Mail_Order_Num.h"

#include "data/DataModule1.h"
#include "platform/Database.h"

bool Mail_Order_Tutuluyor(const QString& numara, const QString& haric) {
  const QString no = numara.trimmed();
  if (no.isEmpty()) return false;
  // An empty text is bound as NULL, so the row's own number is left out
  // only when there is one.
  QString sql = QStringLiteral("Select Count(*) From Mail_Order_Num Where Mail_Order_Num=:No");
  SqlParams params{{QStringLiteral("No"), no}};
  if (!haric.isEmpty()) {
    sql += QStringLiteral(" and Not (Mail_Order_Num=:Eski)");
    params.append({QStringLiteral("Eski"), haric});
  }
  return DataModule1->ADOZNT.scalar(sql, params).toInt() > 0;
}

bool Mail_Order_Kaydet(const QString& musteriNo, const QString& numara) {
  const QString no = numara.trimmed();
  if (no.isEmpty()) return false;
  // The key decides: a number kept already, even one registered by another
  // workstation a moment ago, inserts no row.
  return DataModule1->ADOZNT.exec(QStringLiteral("Insert Into Mail_Order_Num (Mail_Order_Num, Musteri_No)"
                                                 " Values (:No, :Musteri_No) On Conflict (Mail_Order_Num) Do Nothing"),
                                  {{QStringLiteral("No"), no}, {QStringLiteral("Musteri_No"), musteriNo}}) > 0;
}
