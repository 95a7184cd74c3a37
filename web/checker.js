// The checker: gradecheck's own code, compiled to WebAssembly (gradecheck.js),
// called with bytes copied into its memory. The page's worker checks files
// with it; the page shows text with it. Nothing here touches the page.
'use strict';

const checkerDecoder = new TextDecoder('utf-8', { ignoreBOM: true });
const checkerEncoder = new TextEncoder();

// The parts of a page check, as gradecheck_part_data numbers them.
const PART = { document: 0, places: 1, fixed: 2, fixedDocument: 3, changes: 4, text: 5 };

const ESCAPE_START = 0; // in gradecheck_shown's result: an escaped character follows
const ESCAPE_END = 0x3e; // '>', which ends each escape

// Copies `inputs` (byte arrays) into the checker's memory, gives `use` each
// one's address and size, and frees them after.
function withInputs(module, inputs, use) {
  const places = [];
  try {
    for (const input of inputs) {
      const address = module._malloc(Math.max(input.length, 1));
      if (address === 0) throw new RangeError('there is not enough memory for this file');
      module.HEAPU8.set(input, address);
      places.push(address, input.length);
    }
    return use(places);
  } finally {
    for (let i = 0; i < places.length; i += 2) module._free(places[i]);
  }
}

// What gradecheck makes of `bytes` under `name`, from one check, a table read
// with `columns` ("ID,SCORE" as the command line takes it; '' for those the
// check finds): the JSON document (as bytes, and its file's report), where
// each problem's marks go, and, when the fix changes the file, the fixed list
// with its own document, what the fix changed, and where each problem left is
// in the file.
function checkBytes(module, name, bytes, columns) {
  const inputs = [checkerEncoder.encode(name), bytes, checkerEncoder.encode(columns)];
  return withInputs(module, inputs, (where) => {
    const page = module._gradecheck_page_check(...where);
    try {
      const part = (number) => {
        const address = module._gradecheck_part_data(page, number);
        return module.HEAPU8.slice(address, address + module._gradecheck_part_size(page, number));
      };
      const text = (number) => checkerDecoder.decode(part(number));
      const document = part(PART.document);
      const places = JSON.parse(text(PART.places));
      const checked = { document, report: JSON.parse(checkerDecoder.decode(document)).files[0], marks: places.marks, fix: null };
      // A file in UTF-16 is shown, and marked, as the text it is re-encoded to.
      const shownText = part(PART.text);
      if (shownText.length > 0) checked.text = shownText;
      if (module._gradecheck_page_fixes(page)) {
        const fixedDocument = part(PART.fixedDocument);
        checked.fix = {
          bytes: part(PART.fixed),
          document: fixedDocument,
          report: JSON.parse(checkerDecoder.decode(fixedDocument)).files[0],
          changes: text(PART.changes),
          byHand: places.by_hand,
        };
      }
      return checked;
    } finally {
      module._gradecheck_page_free(page);
    }
  });
}

// `bytes` in pieces as gradecheck's source lines show them: runs of
// characters shown as themselves, and each byte or character that would not
// be seen, escaped as <FF> or <U+00A0>. Each piece covers bytes from..to;
// `text` is the escape, or null. For a line (its bytes before its line feed),
// its line end is not shown.
function shownPieces(module, bytes, isLine) {
  const shown = withInputs(module, [bytes], (where) => {
    const result = module._gradecheck_shown(...where, isLine);
    const address = module._gradecheck_shown_data(result);
    const copy = module.HEAPU8.slice(address, address + module._gradecheck_shown_size(result));
    module._gradecheck_shown_free(result);
    return copy;
  });
  const pieces = [];
  let from = 0;
  for (let at = 0; at < shown.length;) {
    if (shown[at] === ESCAPE_START) {
      const end = shown.indexOf(ESCAPE_END, at + 2) + 1;
      pieces.push({ from, to: from + shown[at + 1], text: String.fromCharCode(...shown.subarray(at + 2, end)) });
      from += shown[at + 1];
      at = end;
    } else {
      const next = shown.indexOf(ESCAPE_START, at);
      const end = next === -1 ? shown.length : next;
      pieces.push({ from, to: from + end - at, text: null });
      from += end - at;
      at = end;
    }
  }
  return pieces;
}
