// elem.js — making the page's elements: only ever with text, never markup.

// A `tag` element of class `className` (none when empty) holding `text`.
export function make(tag, className, text) {
  const node = document.createElement(tag);
  if (className) node.className = className;
  if (text !== undefined) node.textContent = text;
  return node;
}
