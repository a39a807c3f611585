// feliratok.js — the page's fixed texts in the current language: every
// element with data-t gets the text of that key, with data-t-title its
// title, with data-t-label its aria-label; the document its language and
// title.
import {nyelv, t} from './nyelv.js';

export function feliratoz(root) {
  for (const element of root.querySelectorAll('[data-t]')) element.textContent = t(element.dataset.t);
  for (const element of root.querySelectorAll('[data-t-title]')) element.title = t(element.dataset.tTitle);
  for (const element of root.querySelectorAll('[data-t-label]')) {
    element.setAttribute('aria-label', t(element.dataset.tLabel));
  }
  document.documentElement.lang = nyelv();
  document.title = t('cim');
}
