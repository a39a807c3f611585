// cp1250.js — Windows-1250, the single-byte encoding of every text relalg
// reads and writes: bytes to text for display, text to bytes for the engine.
//
// The table is read off the browser's own decoder, which gives each of the
// 256 bytes a character of its own, so bytes that are shown and sent back
// come back unchanged. A character that Windows-1250 lacks becomes "?", as
// Windows itself writes it into a Windows-1250 file.
const decoder = new TextDecoder('windows-1250');
const characters = decoder.decode(Uint8Array.from({length: 256}, (_, b) => b));
const NONE = -1;
const QUESTION_MARK = 0x3f;
const byteOf = new Int16Array(0x10000).fill(NONE);
for (let b = 0; b < 256; ++b) byteOf[characters.charCodeAt(b)] = b;

const isHighSurrogate = (unit) => unit >= 0xd800 && unit <= 0xdbff;
const isLowSurrogate = (unit) => unit >= 0xdc00 && unit <= 0xdfff;

export function decode(bytes) {
  return decoder.decode(bytes);
}

// The bytes of `text`, and how many of its characters became "?".
export function encode(text) {
  const bytes = new Uint8Array(text.length);
  let length = 0;
  let replaced = 0;
  for (let i = 0; i < text.length; ++i) {
    const unit = text.charCodeAt(i);
    let b = byteOf[unit];
    if (b === NONE) {
      b = QUESTION_MARK;
      ++replaced;
      // A character beyond the 16-bit range is one character in two units.
      if (isHighSurrogate(unit) && isLowSurrogate(text.charCodeAt(i + 1))) ++i;
    }
    bytes[length++] = b;
  }
  return {bytes: bytes.subarray(0, length), replaced};
}
