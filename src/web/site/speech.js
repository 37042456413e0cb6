// The screen for screen readers: a visually hidden copy of its 25 rows as text, a polite live
// region that says what changed, a label on the focused screen that follows what it shows,
// and the page's title. The words come from the program's side (src/web/screen_speech.cpp),
// read from the screen itself.

export function createSpeech({ mirror, announcer, labelled, rows }) {
  const rowElements = [];
  const rowTexts = [];
  let label = '';
  for (let row = 0; row < rows; row++) {
    const element = document.createElement('div');
    mirror.append(element);
    rowElements.push(element);
    rowTexts.push('');
  }
  let lastAnnouncement = '';

  return {
    // A painted frame's report: its rows and phrases.
    show(report) {
      report.rows.forEach((text, row) => {
        if (row < rows && rowTexts[row] !== text) {
          rowTexts[row] = text;
          rowElements[row].textContent = text;
        }
      });
      if (report.title && document.title !== report.title) {
        document.title = report.title;
      }
      const newLabel = report.phrase ? 'The screen: ' + report.phrase : 'The screen';
      if (newLabel !== label) {
        label = newLabel;
        for (const element of labelled) {
          element.setAttribute('aria-label', label);
        }
      }
    },
    // Said once, politely; the same words again are said again.
    announce(text) {
      if (text === lastAnnouncement) {
        announcer.textContent = '';
      }
      lastAnnouncement = text;
      announcer.textContent = text;
    },
  };
}

// The report's lines (src/web/page_report.hpp): a name, a tab, values separated by tabs.
export function parseReport(text) {
  const report = { titles: [], field: null, phrase: '', title: '', rows: [] };
  for (const line of text.split('\n')) {
    const [name, ...values] = line.split('\t');
    if (name === 'titles') {
      report.titles = values.filter((value) => value !== '');
    } else if (name === 'field') {
      const [row, first, last, mode] = values;
      report.field = { row: Number(row), first: Number(first), last: Number(last), mode };
    } else if (name === 'phrase') {
      report.phrase = values.join('\t');
    } else if (name === 'title') {
      report.title = values.join('\t');
    } else if (name === 'row') {
      report.rows.push(values.join('\t'));
    }
  }
  return report;
}
