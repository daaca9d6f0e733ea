/*
 * Turns a name into a lower-case slug for file names: runs of other characters become single
 * hyphens, so "LED Spot (v2)" gives "led-spot-v2". A name without letters or digits gives an empty
 * slug.
 */
#include "veltrix/client/knowledge/file_slug.hpp"

#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <memory>

namespace veltrix::client {
namespace {

bool letter_or_number(UChar32 c) {
  return (U_GET_GC_MASK(c) & (U_GC_L_MASK | U_GC_N_MASK)) != 0;
}

}  // namespace

std::string file_slug(std::string_view name) {
  icu::UnicodeString text = icu::UnicodeString::fromUTF8(
      icu::StringPiece(name.data(), static_cast<std::int32_t>(name.size())));
  // The root locale keeps the result the same on every system; Turkish rules would lower "I"
  // differently.
  text.toLower(icu::Locale::getRoot());

  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::BreakIterator> graphemes(
      icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
  if (U_SUCCESS(status)) graphemes->setText(text);
  // The end of the character that starts at `start`; a code point when ICU
  // has no break rules to give.
  auto next = [&](std::int32_t start) {
    return U_SUCCESS(status) ? graphemes->following(start) : text.moveIndex32(start, 1);
  };

  icu::UnicodeString slug;
  bool pending_hyphen = false;
  for (std::int32_t start = 0; start < text.length();) {
    const std::int32_t end = next(start);
    // The first code point decides for the whole character, so combining accents stay with their
    // letter.
    if (letter_or_number(text.char32At(start))) {
      // Written only before the next kept character, so no hyphen leads or trails.
      if (pending_hyphen && !slug.isEmpty()) slug.append(u'-');
      pending_hyphen = false;
      slug.append(text, start, end - start);
    } else {
      pending_hyphen = true;
    }
    start = end;
  }
  std::string out;
  slug.toUTF8String(out);
  return out;
}

}  // namespace veltrix::client
