/*
 * Turns passwords into self-describing hash texts and checks passwords against them. hash() draws
 * a salt, derives the key and joins both with the scheme and the round count; verify() takes such
 * a text apart with split() and derives again with the salt and rounds found there. split() is
 * also the test behind isHash() and hashed(), so a text it refuses counts as no hash.
 */
#include "platform/Password.h"

#include <QCryptographicHash>
#include <QPasswordDigestor>
#include <QRandomGenerator>
#include <QStringList>
#include <optional>

namespace password {
namespace {

const QLatin1String kScheme("pbkdf2-sha256");
constexpr int kIterations = 100000;
constexpr int kSaltBytes = 16;
constexpr int kHashBytes = 32;
// Hashes written with fewer rounds are not accepted: a forged text with one
// round would make a guess cheap.
constexpr int kMinIterations = 10000;
constexpr int kMaxIterations = 10000000;

QByteArray derive(const QString& password, const QByteArray& salt, int iterations) {
  return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, password.toUtf8(), salt, iterations,
                                             kHashBytes);
}

struct Parts {
  int iterations = 0;
  QByteArray salt, hash;
};

std::optional<Parts> split(const QString& stored) {
  const QStringList p = stored.split(QLatin1Char('$'));
  if (p.size() != 4 || p.at(0) != kScheme) return std::nullopt;
  Parts out;
  bool ok = false;
  out.iterations = p.at(1).toInt(&ok);
  // Checked before derive() runs, so a stored text cannot ask for more than kMaxIterations rounds
  // of work.
  if (!ok || out.iterations < kMinIterations || out.iterations > kMaxIterations) return std::nullopt;
  const auto decode = [](const QString& s, QByteArray& into) {
    const auto r = QByteArray::fromBase64Encoding(s.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!r || r.decoded.isEmpty()) return false;
    into = *r;
    return true;
  };
  // The length check keeps the byte loop in verify() inside the decoded hash.
  if (!decode(p.at(2), out.salt) || !decode(p.at(3), out.hash) || out.hash.size() != kHashBytes) return std::nullopt;
  return out;
}

}  // namespace

QString hash(const QString& password) {
  if (password.isEmpty()) return {};
  QByteArray salt(kSaltBytes, Qt::Uninitialized);
  // fillRange counts 32-bit words: 16 / 4 = 4. kSaltBytes has to stay a multiple of four, or its
  // last bytes would not be filled.
  QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(salt.data()), kSaltBytes / 4);
  return QStringLiteral("%1$%2$%3$%4")
      .arg(kScheme)
      .arg(kIterations)
      .arg(QString::fromLatin1(salt.toBase64()), QString::fromLatin1(derive(password, salt, kIterations).toBase64()));
}

bool verify(const QString& password, const QString& stored) {
  if (stored.isEmpty()) return password.isEmpty();
  const auto parts = split(stored);
  if (!parts) return false;
  // The rounds come from the stored text, so hashes written before a change of kIterations still
  // verify.
  const QByteArray got = derive(password, parts->salt, parts->iterations);
  // Compared in full, whatever byte differs first.
  unsigned char diff = 0;
  for (int i = 0; i < kHashBytes; ++i) diff |= static_cast<unsigned char>(got.at(i) ^ parts->hash.at(i));
  return diff == 0;
}

bool isHash(const QString& stored) { return split(stored).has_value(); }

QString hashed(const QString& passwordOrHash) {
  if (passwordOrHash.isEmpty() || isHash(passwordOrHash)) return passwordOrHash;
  return hash(passwordOrHash);
}

}  // namespace password
