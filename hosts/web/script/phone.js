// The on-screen keyboard of a phone or tablet: a tap on the grid focuses the unseen text field
// that lies over the grid, and what is typed into the field becomes the program's keys.
import {selectedText} from './copy.js';
import {cell, cursorAt, followCursor} from './cursor.js';
import {push, takingKeys, typeText} from './keys.js';
import {backspaceKey} from './wire.js';

const frame = document.getElementById('frame');
const keyboard = document.getElementById('keyboard');

// Such keyboards often name no key in their key events; what they type arrives as the field's
// input instead. The field keeps one blank, so that Backspace has something to delete.
const keep = ' ';
keyboard.value = keep;
// While it has the focus the field takes the touches on the grid, so that a long press offers
// Paste; else it lets them through to the grid, whose text a long press (or the mouse) selects.
// Its caret stands at the cursor's cell, so that the browser, which keeps the caret of the
// field typed into in view, scrolls where the page does.
let typing = false;
// The padding last written: the style reads back in another form ("0px" for "0").
let caretPadding = '';
function placeCaret() {
  if (!typing) return;
  const padding = (cursorAt.row - 1) * cell.height + 'px 0 0 ' +
                  (cursorAt.column - 1) * cell.width + 'px';
  if (padding === caretPadding) return;
  caretPadding = padding;
  keyboard.style.padding = padding;
}
followCursor(placeCaret);
keyboard.addEventListener('focus', () => {
  typing = true;
  frame.classList.add('typing');
  placeCaret();
});
keyboard.addEventListener('blur', () => {
  typing = false;
  frame.classList.remove('typing');
});
// The focus moves on the click, which comes after the mouse events that a touch also fires
// (whose press would take the focus away again).
let tapped = false;
frame.addEventListener('pointerdown', (event) => { tapped = event.pointerType !== 'mouse'; });
frame.addEventListener('click', () => {
  if (tapped && takingKeys() && !selectedText()) {
    keyboard.focus({preventScroll: true});
    keyboard.setSelectionRange(keep.length, keep.length);
  }
});
function takeTyped() {
  const value = keyboard.value;
  if (value.length < keep.length) {
    push(backspaceKey);
  } else {
    // What was typed, on whichever side of the blank the caret was.
    typeText(value.startsWith(keep) ? value.slice(keep.length) :
                                       value.slice(0, value.length - keep.length));
  }
  keyboard.value = keep;
  keyboard.setSelectionRange(keep.length, keep.length);
}
keyboard.addEventListener('input', (event) => {
  if (!event.isComposing) takeTyped();
});
keyboard.addEventListener('compositionend', takeTyped);

export {};
