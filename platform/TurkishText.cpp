#include "platform/TurkishText.h"

#include <unicode/uchar.h>
#include <unicode/ucol.h>
#include <unicode/unorm2.h>
#include <unicode/ustring.h>
#include <unicode/utf16.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace turkish {

namespace {

constexpr const char* kLocale = "tr";

// ---------------------------------------------------------------------------
// Collator

// One collator per thread: ICU collators are not safe to share between
// threads, and opening one costs far more than a comparison. Secondary
// strength ignores case but keeps accents (kar and kâr differ); Turkish
// tailoring makes ı/I and i/İ two separate letters.
class Collator {
 public:
  Collator() {
    UErrorCode status = U_ZERO_ERROR;
    collator_ = ucol_open(kLocale, &status);
    if (U_FAILURE(status)) {
      collator_ = nullptr;
      return;
    }
    ucol_setStrength(collator_, UCOL_SECONDARY);
    // Decomposed input (c + combining cedilla) must compare like ç.
    ucol_setAttribute(collator_, UCOL_NORMALIZATION_MODE, UCOL_ON, &status);
  }
  ~Collator() {
    if (collator_) ucol_close(collator_);
  }
  Collator(const Collator&) = delete;
  Collator& operator=(const Collator&) = delete;

  const UCollator* get() const { return collator_; }

 private:
  UCollator* collator_ = nullptr;
};

const UCollator* threadCollator() {
  thread_local Collator collator;
  return collator.get();
}

int sign(int value) { return (value > 0) - (value < 0); }

int binaryCompare(const void* a, size_t aBytes, const void* b, size_t bBytes) {
  int result = std::memcmp(a, b, std::min(aBytes, bBytes));
  if (result != 0) return sign(result);
  return (aBytes > bBytes) - (aBytes < bBytes);
}

int fromCollationResult(UCollationResult result) {
  switch (result) {
    case UCOL_LESS: return -1;
    case UCOL_GREATER: return 1;
    default: return 0;
  }
}

// ---------------------------------------------------------------------------
// Case folding into code points, for LIKE and prefix tests

// Simple (one code point to one code point) folding with the Turkic
// mappings: I folds to ı and İ to i, so the pairs stay apart. Keeping it one
// to one means '_' always stands for one character the user typed.
inline UChar32 foldChar(UChar32 c) {
  if (c < 0x80) {
    if (c >= 'A' && c <= 'Z') return c == 'I' ? 0x131 : c + ('a' - 'A');
    return c;
  }
  return u_foldCase(c, U_FOLD_CASE_EXCLUDE_SPECIAL_I);
}

// Every code point below U+0300 is NFC-stable and never combines with what
// follows it, so text made only of them (all Turkish letters included) needs
// no normalisation check.
constexpr UChar32 kFirstCombining = 0x300;

// Markers that a compiled LIKE pattern uses beside literal code points; both
// lie above the Unicode range.
constexpr char32_t kAnyOne = 0x110000;
constexpr char32_t kAnyRun = 0x110001;

// Buffers reused by every call on a thread, so that matching allocates only
// while they grow.
struct Scratch {
  std::u32string text;
  std::u32string pattern;
  std::u32string tokens;
  std::u16string utf16;
  std::u16string normalized;
};

Scratch& scratch() {
  thread_local Scratch buffers;
  return buffers;
}

void appendUtf16(const UChar* s, int32_t length, std::u32string& out) {
  for (int32_t i = 0; i < length;) {
    UChar32 c;
    U16_NEXT(s, i, length, c);
    out.push_back(static_cast<char32_t>(c));
  }
}

// Decodes UTF-16 into NFC code points (unfolded).
void decodeUtf16(const UChar* s, int32_t length, std::u32string& out, std::u16string& normalized) {
  out.clear();
  bool mayCompose = false;
  for (int32_t i = 0; i < length;) {
    UChar32 c;
    U16_NEXT(s, i, length, c);
    mayCompose |= c >= kFirstCombining;
    out.push_back(static_cast<char32_t>(c));
  }
  if (!mayCompose) return;

  UErrorCode status = U_ZERO_ERROR;
  const UNormalizer2* nfc = unorm2_getNFCInstance(&status);
  if (U_FAILURE(status) || unorm2_quickCheck(nfc, s, length, &status) == UNORM_YES || U_FAILURE(status)) return;

  normalized.resize(static_cast<size_t>(length) + 16);
  status = U_ZERO_ERROR;
  int32_t written = unorm2_normalize(nfc, s, length, reinterpret_cast<UChar*>(normalized.data()),
                                     static_cast<int32_t>(normalized.size()), &status);
  if (status == U_BUFFER_OVERFLOW_ERROR) {
    normalized.resize(static_cast<size_t>(written));
    status = U_ZERO_ERROR;
    written = unorm2_normalize(nfc, s, length, reinterpret_cast<UChar*>(normalized.data()),
                               static_cast<int32_t>(normalized.size()), &status);
  }
  if (U_FAILURE(status)) return;  // keep the unnormalised code points decoded above
  out.clear();
  appendUtf16(reinterpret_cast<const UChar*>(normalized.data()), written, out);
}

// Decodes UTF-8 into NFC code points (unfolded); ill-formed bytes become
// U+FFFD. Text beyond U+02FF takes the UTF-16 route for normalisation.
void decodeUtf8(const char* s, int32_t length, std::u32string& out, Scratch& buffers) {
  out.clear();
  for (int32_t i = 0; i < length;) {
    UChar32 c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
      ++i;
    } else {
      U8_NEXT(s, i, length, c);
      if (c < 0) c = 0xFFFD;
    }
    if (c >= kFirstCombining) {
      int32_t units = 0;
      UErrorCode status = U_ZERO_ERROR;
      buffers.utf16.resize(static_cast<size_t>(length));  // never more units than bytes
      u_strFromUTF8WithSub(reinterpret_cast<UChar*>(buffers.utf16.data()), static_cast<int32_t>(buffers.utf16.size()),
                           &units, s, length, 0xFFFD, nullptr, &status);
      if (U_SUCCESS(status) || status == U_STRING_NOT_TERMINATED_WARNING) {
        decodeUtf16(reinterpret_cast<const UChar*>(buffers.utf16.data()), units, out, buffers.normalized);
        return;
      }
    }
    out.push_back(static_cast<char32_t>(c));
  }
}

void foldInPlace(std::u32string& text) {
  for (char32_t& c : text) c = static_cast<char32_t>(foldChar(static_cast<UChar32>(c)));
}

// Turns decoded pattern code points into folded literals and the two
// wildcard markers. The escape is compared before folding, so that ESCAPE 'I'
// means I only. Returns false for a pattern ending in a lone escape, which
// matches nothing.
bool compilePattern(const std::u32string& pattern, char32_t escape, std::u32string& tokens) {
  tokens.clear();
  for (size_t i = 0; i < pattern.size(); ++i) {
    char32_t c = pattern[i];
    if (escape != 0 && c == escape) {
      if (++i == pattern.size()) return false;
      tokens.push_back(static_cast<char32_t>(foldChar(static_cast<UChar32>(pattern[i]))));
    } else if (c == U'%') {
      if (tokens.empty() || tokens.back() != kAnyRun)  // %% is the same as %
        tokens.push_back(kAnyRun);
    } else if (c == U'_') {
      tokens.push_back(kAnyOne);
    } else {
      tokens.push_back(static_cast<char32_t>(foldChar(static_cast<UChar32>(c))));
    }
  }
  return true;
}

// Iterative wildcard match. On a mismatch it returns to the most recent '%'
// and lets it swallow one more character; earlier '%'s never need revisiting,
// because whatever the later one can reach, it reaches from further left too.
bool matchTokens(const std::u32string& text, const std::u32string& tokens) {
  const size_t textSize = text.size();
  const size_t tokenCount = tokens.size();
  size_t t = 0;
  size_t p = 0;
  size_t runToken = SIZE_MAX;  // position of the last '%' seen
  size_t runText = 0;          // text position that '%' currently stops at

  while (t < textSize) {
    if (p < tokenCount) {
      const char32_t token = tokens[p];
      if (token == kAnyRun) {
        runToken = p++;
        runText = t;
        continue;
      }
      if (token == kAnyOne || token == text[t]) {
        ++p;
        ++t;
        continue;
      }
    }
    if (runToken == SIZE_MAX) return false;
    p = runToken + 1;
    t = ++runText;
  }
  while (p < tokenCount && tokens[p] == kAnyRun) ++p;
  return p == tokenCount;
}

const UChar* utf16Of(const QString& text) { return reinterpret_cast<const UChar*>(text.utf16()); }

enum class CaseMapping { Upper, Lower };

QString mapCase(const QString& text, CaseMapping mapping) {
  if (text.isEmpty()) return text;
  auto run = [&](QString& out, UErrorCode& status) {
    auto* dest = reinterpret_cast<UChar*>(out.data());
    return mapping == CaseMapping::Upper ? u_strToUpper(dest, out.size(), utf16Of(text), text.size(), kLocale, &status)
                                         : u_strToLower(dest, out.size(), utf16Of(text), text.size(), kLocale, &status);
  };
  QString out(text.size(), Qt::Uninitialized);
  UErrorCode status = U_ZERO_ERROR;
  int32_t length = run(out, status);
  if (status == U_BUFFER_OVERFLOW_ERROR) {  // ß → SS and the like grow the text
    out.resize(length);
    status = U_ZERO_ERROR;
    length = run(out, status);
  }
  if (U_FAILURE(status)) return text;
  out.resize(length);
  return out;
}

}  // namespace

QString toUpper(const QString& text) { return mapCase(text, CaseMapping::Upper); }

QString toLower(const QString& text) { return mapCase(text, CaseMapping::Lower); }

int compare(const QString& a, const QString& b) {
  const UCollator* collator = threadCollator();
  if (!collator) return binaryCompare(a.utf16(), a.size() * sizeof(char16_t), b.utf16(), b.size() * sizeof(char16_t));
  return fromCollationResult(ucol_strcoll(collator, utf16Of(a), a.size(), utf16Of(b), b.size()));
}

// Digits, capital Latin letters, spaces and the separators "-", "." and "/"
// only: such texts (most codes, "120.01.0001") sort under the Turkish
// collation exactly as their bytes do. The collation puts the space before
// "-", "-" before ".", "." before "/", all of them before the digits and the
// digits before the letters, which is their order in ASCII too; "_" and ","
// are left out because the collation orders them otherwise.
bool bytesSortAsCollated(const char* text, int length) {
  for (int i = 0; i < length; ++i) {
    const char c = text[i];
    if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || c == ' ' || c == '-' || c == '.' || c == '/'))
      return false;
  }
  return true;
}

int compareUtf8(const char* a, int aLength, const char* b, int bLength) {
  // Sorting and grouping compare equal texts over and over; identical bytes
  // are equal under any collation.
  if (aLength == bLength && std::memcmp(a, b, static_cast<size_t>(aLength)) == 0) return 0;
  if (bytesSortAsCollated(a, aLength) && bytesSortAsCollated(b, bLength))
    return binaryCompare(a, static_cast<size_t>(aLength), b, static_cast<size_t>(bLength));
  const UCollator* collator = threadCollator();
  if (collator) {
    UErrorCode status = U_ZERO_ERROR;
    UCollationResult result = ucol_strcollUTF8(collator, a, aLength, b, bLength, &status);
    if (U_SUCCESS(status)) return fromCollationResult(result);
  }
  return binaryCompare(a, static_cast<size_t>(aLength), b, static_cast<size_t>(bLength));
}

bool equalsIgnoreCase(const QString& a, const QString& b) { return compare(a, b) == 0; }

bool startsWithIgnoreCase(const QString& text, const QString& prefix) {
  Scratch& buffers = scratch();
  decodeUtf16(utf16Of(text), text.size(), buffers.text, buffers.normalized);
  decodeUtf16(utf16Of(prefix), prefix.size(), buffers.pattern, buffers.normalized);
  if (buffers.pattern.size() > buffers.text.size()) return false;
  foldInPlace(buffers.text);
  foldInPlace(buffers.pattern);
  return std::equal(buffers.pattern.begin(), buffers.pattern.end(), buffers.text.begin());
}

bool like(const QString& text, const QString& pattern, QChar escape) {
  Scratch& buffers = scratch();
  decodeUtf16(utf16Of(pattern), pattern.size(), buffers.pattern, buffers.normalized);
  if (!compilePattern(buffers.pattern, escape.unicode(), buffers.tokens)) return false;
  decodeUtf16(utf16Of(text), text.size(), buffers.text, buffers.normalized);
  foldInPlace(buffers.text);
  return matchTokens(buffers.text, buffers.tokens);
}

bool likeUtf8(const char* text, int textLength, const char* pattern, int patternLength, char32_t escape) {
  Scratch& buffers = scratch();
  decodeUtf8(pattern, patternLength, buffers.pattern, buffers);
  if (!compilePattern(buffers.pattern, escape, buffers.tokens)) return false;
  decodeUtf8(text, textLength, buffers.text, buffers);
  foldInPlace(buffers.text);
  return matchTokens(buffers.text, buffers.tokens);
}

}  // namespace turkish
