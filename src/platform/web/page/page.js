// The page around the game: starts an instance of the program (rombix3.js), hands it the
// page's events and shows what it draws. A new instance starts for "play again" and for a
// dropped recording; the one before is left suspended and forgotten.
'use strict';

(function () {
  const stage = document.getElementById('stage');
  const screen = document.getElementById('screen');  // the game's own 320 x 200 pixels
  const view = document.getElementById('view');      // the same, scaled for the player
  const textScreen = document.getElementById('console');
  const status = document.getElementById('status');
  const again = document.getElementById('again');
  const screenContext = screen.getContext('2d');
  const viewContext = view.getContext('2d');
  const picture = screenContext.createImageData(320, 200);

  const ModShift = 1;
  const ModCtrl = 2;
  const ModLeftAlt = 4;
  const KeyDown = 1;
  const KeyUp = 2;
  const FocusLost = 3;
  const Recording = '/tmp/session.rec';
  const Watched = '/tmp/watched.rec';

  let current = null;  // the page side of the running instance
  let leftAltHeld = false;
  let textMode = true;

  // --- The picture ------------------------------------------------------------------------

  // As on the desktop: 4:3, as large as fits; first a whole multiple of the pixels (the
  // smallest that reaches the size), then smoothly to the size.
  function layout() {
    const width = stage.clientWidth;
    const height = stage.clientHeight;
    const shownWidth = Math.max(1, Math.floor(Math.min(width, height * 4 / 3)));
    const shownHeight = Math.max(1, Math.floor(shownWidth * 3 / 4));
    const ratio = window.devicePixelRatio || 1;
    const scaleX = Math.max(1, Math.ceil(shownWidth * ratio / 320));
    const scaleY = Math.max(1, Math.ceil(shownHeight * ratio / 200));
    if (view.width !== 320 * scaleX || view.height !== 200 * scaleY) {
      view.width = 320 * scaleX;
      view.height = 200 * scaleY;
    }
    view.style.width = shownWidth + 'px';
    view.style.height = shownHeight + 'px';
    drawView();
  }

  function drawView() {
    viewContext.imageSmoothingEnabled = false;
    viewContext.drawImage(screen, 0, 0, view.width, view.height);
  }

  function setTextMode(text) {
    textMode = text;
    view.hidden = text;
    textScreen.hidden = !text;
  }

  // --- One instance of the program ----------------------------------------------------------

  function makePage() {
    const page = {
      events: [],
      waiter: null,         // wakes the program's wait
      refreshWaiter: null,  // the same, when the wait is for the display's refresh
      refresh: true,
      abandoned: false,
      ended: false,
      exitCode: null,
      padsHeld: new Map(),
      presses: 0,
    };
    page.takeEvent = () => page.events.shift();
    page.push = (event) => {
      page.events.push(event);
      if (page.waiter) {
        page.waiter();
      }
    };
    page.wait = (millis, untilRefresh, wakeUp) => {
      if (page.abandoned) {
        return;  // never wakes: a newer instance has the page
      }
      let timer = null;
      const finish = () => {
        if (page.abandoned || (page.waiter !== finish && page.refreshWaiter !== finish)) {
          return;
        }
        page.waiter = null;
        page.refreshWaiter = null;
        clearTimeout(timer);
        wakeUp();
      };
      page.waiter = finish;
      page.refreshWaiter = untilRefresh ? finish : null;
      if (page.events.length > 0 || (untilRefresh && page.refreshDue())) {
        finish();
        return;
      }
      if (untilRefresh && !page.frameRequested) {
        page.frameRequested = true;
        requestAnimationFrame(page.refreshed);
      }
      timer = setTimeout(finish, millis);
    };
    // The display's refreshes are watched only while the program draws.
    page.frameRequested = false;
    page.refreshDue = () => page.refresh || document.hidden;
    page.refreshed = () => {
      page.frameRequested = false;
      page.refresh = true;
      if (page.refreshWaiter) {
        page.refreshWaiter();
      }
    };
    page.takeRefresh = () => {
      const due = page.refreshDue();
      page.refresh = false;
      if (!page.frameRequested && !page.abandoned) {
        page.frameRequested = true;
        requestAnimationFrame(page.refreshed);
      }
      return due;
    };
    page.present = (rgba) => {
      if (page.abandoned) {
        return;
      }
      picture.data.set(rgba);
      screenContext.putImageData(picture, 0, 0);
      drawView();
    };
    page.showConsole = (html) => {
      if (!page.abandoned) {
        textScreen.innerHTML = html;
      }
    };
    page.setTextMode = (text) => {
      if (!page.abandoned) {
        setTextMode(text);
      }
    };
    page.readPads = () => {
      const fields = readPads(page);
      closeGaps();
      return fields;
    };
    page.padPresses = () => {
      readPads(page);
      const presses = page.presses;
      page.presses = 0;
      return presses;
    };
    page.storageFailed = (error) => {
      console.warn('The best scores could not be stored:', error);
    };
    page.exited = (code) => {
      if (page.abandoned) {
        return;
      }
      page.ended = true;
      page.exitCode = code;
      setTextMode(true);
      again.hidden = false;
      again.focus();
    };
    return page;
  }

  function start(args, watched) {
    if (current) {
      current.abandoned = true;
    }
    const page = makePage();
    current = page;
    again.hidden = true;
    status.hidden = false;
    status.textContent = 'Loading…';
    window.rombix = page;  // for the page's tests
    createRombix({
      page: page,
      arguments: args,
      print: (line) => console.log(line),
      printErr: (line) => console.warn(line),
      preRun: [(module) => {
        const fs = module.FS;
        fs.mkdir('/save');
        fs.mount(module.IDBFS, {}, '/save');
        module.addRunDependency('storage');
        fs.syncfs(true, (error) => {
          if (error) {
            console.warn('The stored best scores could not be read:', error);
          }
          module.removeRunDependency('storage');
        });
        if (watched) {
          fs.writeFile(Watched, watched);
        }
      }],
      onRuntimeInitialized: () => {
        status.hidden = true;
        stage.focus();
      },
    }).then((module) => {
      page.module = module;
    });
    page.module = null;
  }

  // --- Keys ------------------------------------------------------------------------------

  // AltGr types characters; some systems report it as Ctrl and Alt together.
  function modifiers(event) {
    const ctrl = event.ctrlKey && !event.getModifierState('AltGraph');
    return (event.shiftKey ? ModShift : 0) | (ctrl ? ModCtrl : 0) |
        (leftAltHeld ? ModLeftAlt : 0);
  }

  function toggleFullscreen() {
    if (document.fullscreenElement) {
      document.exitFullscreen();
    } else {
      document.documentElement.requestFullscreen().catch(() => {});
    }
  }

  // Keys that stay the browser's: reload and its tools.
  function browserKey(event) {
    return event.key === 'F5' || event.key === 'F12' || event.metaKey;
  }

  window.addEventListener('keydown', (event) => {
    if (event.code === 'AltLeft') {
      leftAltHeld = true;
    }
    if (event.key === 'F11' || (event.altKey && event.key === 'Enter')) {
      event.preventDefault();
      if (!event.repeat) {
        toggleFullscreen();
      }
      return;
    }
    if (!current || current.ended || browserKey(event) || event.target.tagName === 'BUTTON') {
      return;
    }
    current.push({kind: KeyDown, code: event.code, key: event.key, repeat: event.repeat,
                  modifiers: modifiers(event)});
    // The game keeps its keys (arrows, space, backspace would scroll or go back); browser
    // shortcuts with Ctrl stay the browser's.
    if (!event.ctrlKey) {
      event.preventDefault();
    }
  });

  window.addEventListener('keyup', (event) => {
    if (event.code === 'AltLeft') {
      leftAltHeld = false;
    }
    if (current && !current.ended) {
      current.push({kind: KeyUp, code: event.code, key: event.key, repeat: false, modifiers: 0});
    }
  });

  window.addEventListener('blur', () => {
    leftAltHeld = false;
    if (current) {
      current.push({kind: FocusLost, code: '', key: '', repeat: false, modifiers: 0});
    }
  });

  // --- Game controllers: the first two attached, with the desktop's mapping -----------------

  // Gamepad indices in the order they were attached. As on the desktop, a pad unplugged leaves
  // its place empty (null) for a reading of the buttons and the axes, so that the program sees
  // joystick 1 stop answering instead of finding the next pad in its place at once.
  const padOrder = [];
  const ReadingsOfAGap = 2;
  let gapReadings = 0;

  window.addEventListener('gamepadconnected', (event) => {
    if (!padOrder.includes(event.gamepad.index)) {
      padOrder.push(event.gamepad.index);
    }
  });
  window.addEventListener('gamepaddisconnected', (event) => {
    const at = padOrder.indexOf(event.gamepad.index);
    if (at >= 0) {
      padOrder[at] = null;
      gapReadings = ReadingsOfAGap;
    }
  });

  function closeGaps() {
    if (gapReadings > 0 && --gapReadings === 0) {
      for (let at = padOrder.indexOf(null); at >= 0; at = padOrder.indexOf(null)) {
        padOrder.splice(at, 1);
      }
    }
  }

  function pressed(pad, button) {
    return pad.buttons.length > button && pad.buttons[button].pressed;
  }

  function stick(value) {
    return Math.max(-32768, Math.min(32767, Math.round((value || 0) * 32767)));
  }

  // Start, Back, north and west face buttons type keys (Enter, Esc, Y, N).
  const KeyButtons = [[9, 1], [8, 2], [3, 4], [2, 8]];

  function readPads(page) {
    const fields = new Array(18).fill(0);
    const pads = navigator.getGamepads ? navigator.getGamepads() : [];
    let slot = 0;
    for (const index of padOrder) {
      const pad = index === null ? null : pads[index];
      if (!pad || !pad.connected) {
        ++slot;
        continue;
      }
      const standard = pad.mapping === 'standard';
      for (const [button, bit] of standard ? KeyButtons : []) {
        const held = pressed(pad, button);
        const key = index + ':' + button;
        if (held && !page.padsHeld.get(key)) {
          page.presses |= bit;
        }
        page.padsHeld.set(key, held);
      }
      if (slot < 2) {
        const at = slot * 9;
        fields[at] = 1;
        fields[at + 1] = stick(pad.axes[0]);
        fields[at + 2] = stick(pad.axes[1]);
        if (standard) {
          fields[at + 3] = pressed(pad, 12) ? 1 : 0;
          fields[at + 4] = pressed(pad, 13) ? 1 : 0;
          fields[at + 5] = pressed(pad, 14) ? 1 : 0;
          fields[at + 6] = pressed(pad, 15) ? 1 : 0;
        }
        fields[at + 7] = pressed(pad, 0) ? 1 : 0;
        fields[at + 8] = pressed(pad, 1) ? 1 : 0;
      }
      ++slot;
    }
    return fields;
  }

  // --- Refreshes, buttons, recordings ---------------------------------------------------------

  function download() {
    const module = current && current.module;
    if (!module || !module.FS.analyzePath(Recording).exists) {
      return;
    }
    const bytes = module.FS.readFile(Recording);
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([bytes], {type: 'application/octet-stream'}));
    const stamp = new Date().toISOString().replace(/[-:]/g, '').replace('T', '-').slice(0, 15);
    link.download = 'rombix3-' + stamp + '.rec';
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 10000);
    stage.focus();
  }

  document.getElementById('fullscreen').addEventListener('click', () => {
    toggleFullscreen();
    stage.focus();
  });
  document.getElementById('download').addEventListener('click', download);
  again.addEventListener('click', () => start([], null));

  document.addEventListener('dragover', (event) => {
    event.preventDefault();
    document.body.classList.add('dropping');
  });
  document.addEventListener('dragleave', () => document.body.classList.remove('dropping'));
  document.addEventListener('drop', (event) => {
    event.preventDefault();
    document.body.classList.remove('dropping');
    const file = event.dataTransfer.files[0];
    if (file) {
      file.arrayBuffer().then((buffer) => start(['--play', Watched], new Uint8Array(buffer)));
    }
  });

  window.addEventListener('resize', layout);
  document.addEventListener('fullscreenchange', layout);
  layout();
  start([], null);
})();
