// The choice of a table's two columns: where the checker finds several that
// could hold the scores, the reader picks the student numbers' and the
// scores' from the header, and the file is checked again with them. What
// the columns are, and which are read, is the checker's report.
'use strict';

// `columns` below is what the file was checked with: '' for the columns that
// the checker finds, else "ID,SCORE" by number, as the reader chose them.

// A column as the reader knows it: its number and its header's text, as
// gradecheck shows text.
function columnName(column) {
  return column.header === null ? `column ${column.number}` : `column ${column.number} (${shownText(column.header)})`;
}

function fillColumnList(select, columns, chosen) {
  const none = element('option', '', 'choose a column');
  none.value = '';
  select.replaceChildren(none, ...columns.map((column) => {
    const option = element('option', '', columnName(column));
    option.value = String(column.number);
    return option;
  }));
  select.value = chosen === undefined ? '' : String(chosen);
}

function columnOf(table, role) {
  return table.columns.find((column) => column.role === role);
}

// The sentence that says which columns were read, when the reader chose them:
// none when the checker read none of them (a choice it refused says why).
function columnsReadLines(table, columns) {
  if (columns === '' || !table) return [];
  const numbers = columnOf(table, 'student-number');
  const scores = columnOf(table, 'score');
  if (!numbers || !scores) return [];
  return [`Read with the student numbers of ${columnName(numbers)} and the scores of ${columnName(scores)}.`];
}

// Shows the choice for a table whose scores could be in several columns, and
// keeps it for one read with columns the reader chose, to choose again.
function showColumnChoice(table, columns) {
  const form = $('column-choice');
  form.hidden = !table || (table.score_candidates.length === 0 && columns === '');
  if (form.hidden) return;
  const [idNumber, scoreNumber] = columns === '' ? [] : columns.split(',');
  fillColumnList($('id-column'), table.columns, idNumber ?? columnOf(table, 'student-number')?.number);
  fillColumnList($('score-column'), table.columns, scoreNumber);
  $('column-choice-why').textContent = columns === ''
    ? 'Several columns could hold the scores, and which one is meant would be a guess: choose the column of the '
      + 'student numbers and that of the scores, and check the file again with them.'
    : 'Choose other columns to check the file again with them.';
}

// `check` is called with the columns chosen, "ID,SCORE".
function listenToColumnChoice(check) {
  $('column-choice').addEventListener('submit', (event) => {
    event.preventDefault();
    check(`${$('id-column').value},${$('score-column').value}`);
  });
}
