// The problem lists: the report's problems, each a button that shows it in
// the file view, and what stays to fix by hand after the fix, each a button
// that shows its line of the file. Up and down arrows move through a list.
'use strict';

// "LINE:COLUMN: severity: message", or without the place for the whole file.
function problemEntry(place, problem) {
  const entry = element('button', severityWord(problem));
  entry.type = 'button';
  entry.append(place === '' ? '' : `${place}: `, element('span', 'severity', severityWord(problem)), ': ');
  const words = element('span', 'words');
  appendText(words, problem.message);
  entry.append(words);
  return entry;
}

function placeOf(problem) {
  return problem.line === null ? '' : `${problem.line}:${problem.column}`;
}

// Marks `button` chosen in its list, the one that Tab reaches there.
function choose(list, button) {
  for (const other of list.querySelectorAll('button')) {
    other.setAttribute('aria-current', String(other === button));
    other.tabIndex = other === button ? 0 : -1;
  }
}

function fillList(list, entries) {
  list.replaceChildren(...entries.map((button, i) => {
    button.tabIndex = i === 0 ? 0 : -1;
    const item = element('li');
    item.append(button);
    return item;
  }));
}

// The report's problems; choosing one shows its note.
function listProblems(problems) {
  fillList($('problems'), problems.map((problem) => {
    const button = problemEntry(placeOf(problem), problem);
    button.dataset.note = String(noteOfProblem(problem));
    return button;
  }));
  $('no-problems').hidden = problems.length > 0;
}

// The fixed list's problems, placed in the file as shown: at the file's
// problem they stay from where there is one, else at their line.
function listByHand(problems, byHand, fileProblems) {
  fillList($('by-hand'), problems.map((problem, i) => {
    const { line, problem: at } = byHand[i];
    const same = at === null ? null : fileProblems[at];
    const button = problemEntry(same ? placeOf(same) : line === null ? '' : String(line), problem);
    if (same) button.dataset.note = String(noteOfProblem(same));
    else if (line !== null) button.dataset.line = String(line);
    return button;
  }));
}

function showChosen(button) {
  choose(button.closest('ol'), button);
  if (button.dataset.note !== undefined) showNote(Number(button.dataset.note));
  else if (button.dataset.line !== undefined) showLine(Number(button.dataset.line));
}

function moveInList(event) {
  const buttons = [...event.currentTarget.querySelectorAll('button')];
  const at = buttons.indexOf(document.activeElement);
  const to = { ArrowDown: at + 1, ArrowUp: at - 1, Home: 0, End: buttons.length - 1 }[event.key];
  if (at === -1 || to === undefined) return;
  event.preventDefault();
  const button = buttons[Math.max(0, Math.min(to, buttons.length - 1))];
  button.focus();
  showChosen(button);
}

function listenToLists() {
  for (const list of [$('problems'), $('by-hand')]) {
    list.addEventListener('keydown', moveInList);
    list.addEventListener('click', (event) => {
      const button = event.target.closest('button');
      if (button) showChosen(button);
    });
  }
}
