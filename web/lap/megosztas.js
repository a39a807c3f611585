// megosztas.js — sharing a script by link: the script's UTF-8 bytes,
// compressed with raw deflate and written in base64url (no padding), after
// `#s=` in the page's address. An ES module, which the build also bundles
// alone into the classic script megosztas.js, defining window.relalgMegosztas
// with the same exports:
//
//   await link(szoveg, alapUrl) → alapUrl without its fragment + '#s=' + data;
//       an Error when the fragment ('s=' + data) would be longer than MAX_LINK
//   await beolvas(hash) → the script of a location.hash; null without an
//       's=' fragment; an Error for a malformed one or one that unpacks to
//       more than MAX_KIBONTVA bytes
//   await lapLink(szoveg, alapUrl), await lapotBeolvas(hash) → the same for
//       an exercise sheet's text, after `#l=`
//
// The script is only ever handled as text: nothing here shows or runs it.
// An Error's message is in the page's language; its `kulcs` and `args` name
// the text (nyelv.js), to be said again in another language.
import {t} from './nyelv.js';

export const MAX_LINK = 16000;
export const MAX_KIBONTVA = 1024 * 1024;
const PREFIX = 's=';
const LAP_PREFIX = 'l=';
const CHUNK = 0x8000;

function hiba(kulcs, args = [], cause = undefined) {
  return Object.assign(new Error(t(kulcs, ...args), {cause}), {kulcs, args});
}

async function compress(bytes) {
  const stream = new Blob([bytes]).stream().pipeThrough(new CompressionStream('deflate-raw'));
  return new Uint8Array(await new Response(stream).arrayBuffer());
}

function toBase64Url(bytes) {
  let binary = '';
  for (let at = 0; at < bytes.length; at += CHUNK) {
    binary += String.fromCharCode(...bytes.subarray(at, at + CHUNK));
  }
  return btoa(binary).replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
}

// Its bytes, or an Error when `data` is no unpadded base64url.
function fromBase64Url(data) {
  if (!/^[A-Za-z0-9_-]*$/.test(data) || data.length % 4 === 1) {
    throw hiba('linkHibasKodolas');
  }
  const binary = atob(data.replace(/-/g, '+').replace(/_/g, '/'));
  return Uint8Array.from(binary, (c) => c.charCodeAt(0));
}

// The unpacked bytes; reading stops as soon as they pass MAX_KIBONTVA.
async function decompress(bytes) {
  const reader = new Blob([bytes]).stream().pipeThrough(new DecompressionStream('deflate-raw')).getReader();
  const chunks = [];
  let length = 0;
  for (;;) {
    let chunk;
    try {
      chunk = await reader.read();
    } catch (error) {
      throw hiba('linkHibasTomorites', [], error);
    }
    if (chunk.done) break;
    length += chunk.value.length;
    if (length > MAX_KIBONTVA) {
      reader.cancel().catch(() => {});
      throw hiba('linkTulNagy');
    }
    chunks.push(chunk.value);
  }
  return new Blob(chunks).arrayBuffer();
}

// ignoreBOM keeps a leading byte order mark in the script.
function decodeUtf8(bytes) {
  try {
    return new TextDecoder('utf-8', {fatal: true, ignoreBOM: true}).decode(bytes);
  } catch (error) {
    throw hiba('linkNemUtf8', [], error);
  }
}

async function packed(szoveg, alapUrl, prefix) {
  const data = toBase64Url(await compress(new TextEncoder().encode(szoveg)));
  const fragment = prefix + data;
  if (fragment.length > MAX_LINK) {
    throw hiba('linkTulHosszu', [fragment.length, MAX_LINK]);
  }
  return `${String(alapUrl).split('#')[0]}#${fragment}`;
}

async function unpacked(hash, prefix) {
  const fragment = String(hash).replace(/^#/, '');
  if (!fragment.startsWith(prefix)) return null;
  const bytes = fromBase64Url(fragment.slice(prefix.length));
  return decodeUtf8(await decompress(bytes));
}

export const link = (szoveg, alapUrl) => packed(szoveg, alapUrl, PREFIX);
export const beolvas = (hash) => unpacked(hash, PREFIX);
export const lapLink = (szoveg, alapUrl) => packed(szoveg, alapUrl, LAP_PREFIX);
export const lapotBeolvas = (hash) => unpacked(hash, LAP_PREFIX);
