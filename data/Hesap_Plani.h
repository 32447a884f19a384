// The layout of account codes, from the settings of SistemMuh (ilk_Kod,
// Orta_Kod, Son_Kod, En_Skont).
#pragma once
#include <QVector>

class Dataset;
class Field;
class QString;
class QStringList;

// The segment lengths as they count: a length below 1 and every length
// behind it are 0. An empty En_Skont is 0; one that is no whole number
// throws DatabaseError (a stored setting to put right).
QVector<int> accountCodeLevels();
// Characters of a full code: the lengths and the dots between them.
int accountCodeLength();
// Muh_Kod_Maskesi := mask, and the edit mask of the account-code fields
// that take it: Musteri.Muh_Kod (TableMusteri), Genel_Gider.Muh_Kod
// (TableGenel_Gider) and the personnel's Muh_Kod (TablePersonel), now and
// whenever those datasets open again.
void setAccountCodeMask(const QString& mask);
// The rule of an account-code field, for a field whose value just changed:
// a blank mask (Muh_Kod_Maskesi with blanks for "#") becomes empty, any
// other text the full code of the chart windowHooks.accountCode gives (the
// user may pick one); the value is written back only when it differs. A
// text the chart gives no full code for is refused (UserError, caption
// "Muhasebe Kodu") and the field gets back the value it had before: a box
// keeps the text typed with the message. Without the hook a typed code is
// left as it is.
void accountCodeFieldRule(Field& field);
// Whether a code field takes Muh_Kod_Maskesi as its edit mask.
enum class Masked { No, Yes };
// Gives accountCodeFieldRule (and with Masked::Yes the edit mask) to the
// named fields of dataSet on every open, to whichever of them the statement
// brought: datasets are re-pointed with field lists that may leave a code
// out. A listener is used, so the dataset's own open events stay free; it
// lives as long as the dataset.
void bindAccountCodeFields(Dataset& dataSet, const QStringList& fields, Masked masked = Masked::No);
// A code cut into the segments of the settings: the dots of the text are
// dropped and the digits dealt to the segments, with "." between them
// ("12001" -> "120.01" with lengths 3, 2, ...). Empty stays empty.
QString formatAccountCode(const QString& code);
