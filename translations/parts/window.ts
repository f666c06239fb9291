<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="pl">
<context>
    <name>KeyMap</name>
    <message>
        <source>Otworz obraz...</source>
        <translation>Open image...</translation>
    </message>
    <message>
        <source>Otworz cien...</source>
        <translation>Open shadow...</translation>
    </message>
    <message>
        <source>Otworz klatki...</source>
        <translation>Open frames...</translation>
    </message>
    <message>
        <source>Otworz folder klatek...</source>
        <translation>Open frame folder...</translation>
    </message>
    <message>
        <source>Wczytaj ponownie</source>
        <translation>Reload</translation>
    </message>
    <message>
        <source>Nastepna klatka</source>
        <translation>Next frame</translation>
    </message>
    <message>
        <source>Poprzednia klatka</source>
        <translation>Previous frame</translation>
    </message>
    <message>
        <source>Dopasuj do poprzedniej klatki</source>
        <translation>Match the previous frame</translation>
    </message>
    <message>
        <source>Przesuniecia na wszystkie klatki</source>
        <translation>Offsets to all frames</translation>
    </message>
    <message>
        <source>Przesun wszystkie klatki...</source>
        <translation>Shift all frames...</translation>
    </message>
    <message>
        <source>Kopiuj przesuniecia</source>
        <translation>Copy offsets</translation>
    </message>
    <message>
        <source>Zapisz dziennik przesuniec...</source>
        <translation>Save offset log...</translation>
    </message>
    <message>
        <source>Zapisz przesuniecia w STI</source>
        <translation>Write offsets to STI</translation>
    </message>
    <message>
        <source>Eksportuj STI</source>
        <translation>Export STI</translation>
    </message>
    <message>
        <source>Wpisz przesuniecia...</source>
        <translation>Type offsets...</translation>
    </message>
    <message>
        <source>Wklej przesuniecia</source>
        <translation>Paste offsets</translation>
    </message>
    <message>
        <source>Lupa</source>
        <translation>Magnifier</translation>
    </message>
    <message>
        <source>Animacja</source>
        <translation>Animation</translation>
    </message>
    <message>
        <source>Zapisz liste</source>
        <translation>Save list</translation>
    </message>
    <message>
        <source>Zapisz liste jako...</source>
        <translation>Save list as...</translation>
    </message>
    <message>
        <source>Wczytaj liste...</source>
        <translation>Load list...</translation>
    </message>
    <message>
        <source>Wczytaj plik JSD...</source>
        <translation>Read JSD file...</translation>
    </message>
    <message>
        <source>Lista z klatek</source>
        <translation>List from frames</translation>
    </message>
    <message>
        <source>Przesun w gore</source>
        <translation>Move up</translation>
    </message>
    <message>
        <source>Przesun w dol</source>
        <translation>Move down</translation>
    </message>
    <message>
        <source>Cofnij</source>
        <translation>Undo</translation>
    </message>
    <message>
        <source>Ponow</source>
        <translation>Redo</translation>
    </message>
</context>
<context>
    <name>Layout</name>
    <message>
        <source>Wklej Obraz</source>
        <translation>Paste Image</translation>
    </message>
    <message>
        <source>Wklej Cien</source>
        <translation>Paste Shadow</translation>
    </message>
    <message>
        <source>Obraz</source>
        <translation>Image</translation>
    </message>
    <message>
        <source>Cien</source>
        <translation>Shadow</translation>
    </message>
    <message>
        <source>Dod</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>Usun</source>
        <translation>Remove</translation>
    </message>
    <message>
        <source>Buduj</source>
        <translation>Build</translation>
    </message>
    <message>
        <source>Ilosc JSDs = </source>
        <translation>Total JSD = </translation>
    </message>
    <message>
        <source>Lista budowanych JSD.</source>
        <translation>JSD build list.</translation>
    </message>
</context>
<context>
    <name>LongWork</name>
    <message>
        <source>Anuluj</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>%1: %2 klatka</source>
        <extracomment>%1 the work, %2 how many frames it found: 1</extracomment>
        <translation>%1: %2 frame</translation>
    </message>
    <message>
        <source>%1: %2 klatki</source>
        <extracomment>%1 the work, %2 how many frames it found: 2-4, 22-24, ...</extracomment>
        <translation>%1: %2 frames</translation>
    </message>
    <message>
        <source>%1: %2 klatek</source>
        <extracomment>%1 the work, %2 how many frames it found: 5-21, 25-31, ...</extracomment>
        <translation>%1: %2 frames</translation>
    </message>
</context>
<context>
    <name>tarvelin::AnimationWindow</name>
    <message>
        <source>Petla (L)</source>
        <translation>Loop (L)</translation>
    </message>
    <message>
        <source>Obrazek typu (K)</source>
        <translation>Box picture (K)</translation>
    </message>
    <message>
        <source>Animacja - brak klatek</source>
        <extracomment>the window&apos;s title with no frame set open</extracomment>
        <translation>Animation - no frames</translation>
    </message>
    <message>
        <source>Animacja - klatka %1</source>
        <extracomment>the window&apos;s title; %1 the frame shown and how many: &quot;3/8&quot;</extracomment>
        <translation>Animation - frame %1</translation>
    </message>
    <message>
        <source>Animacja - kierunek %1, klatka %2</source>
        <extracomment>the window&apos;s title; %1 the direction and how many: &quot;2/8&quot;, %2 the frame in it: &quot;3/4&quot;</extracomment>
        <translation>Animation - direction %1, frame %2</translation>
    </message>
    <message>
        <source> kl./s</source>
        <extracomment>frames a second</extracomment>
        <translation> fps</translation>
    </message>
    <message>
        <source>Kierunek &lt;</source>
        <translation>Direction &lt;</translation>
    </message>
    <message>
        <source>Kierunek &gt;</source>
        <translation>Direction &gt;</translation>
    </message>
    <message>
        <source>Klatek na kierunek (N):</source>
        <translation>Frames per direction (N):</translation>
    </message>
    <message>
        <source>Pauza</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>Odtwarzaj</source>
        <translation>Play</translation>
    </message>
    <message>
        <source>z pliku (%1)</source>
        <extracomment>%1 how many frames a direction the files give</extracomment>
        <translation>from file (%1)</translation>
    </message>
    <message>
        <source>brak</source>
        <translation>none</translation>
    </message>
    <message>
        <source>wl.</source>
        <translation>on</translation>
    </message>
    <message>
        <source>wyl.</source>
        <translation>off</translation>
    </message>
    <message>
        <source>Spacja: odtwarzaj / pauza   Lewo / Prawo: klatka   Gora / Dol: szybkosc (%1 kl./s)
+ / -: powiekszenie (x%2)   L: petla (%3)   K: obrazek typu (%4)
PgUp / PgDn: kierunek   N: klatek na kierunek   F3 lub Esc: zamknij</source>
        <extracomment>%1 frames a second, %2 the zoom, %3 and %4 whether each is on</extracomment>
        <translation>Space: play / pause   Left / Right: frame   Up / Down: speed (%1 fps)
+ / -: zoom (x%2)   L: loop (%3)   K: box picture (%4)
PgUp / PgDn: direction   N: frames per direction   F3 or Esc: close</translation>
    </message>
</context>
<context>
    <name>tarvelin::ListActions</name>
    <message>
        <source>Dziennik przesuniec nie jest zapisany. Zapisac go?</source>
        <translation>The offset log is not saved. Save it?</translation>
    </message>
    <message>
        <source>%1 i %2</source>
        <extracomment>%1 all but the last STI file&apos;s name, %2 the last one&apos;s</extracomment>
        <translation>%1 and %2</translation>
    </message>
    <message>
        <source>Lista JSD zmienila sie od ostatniego zapisu, dziennik przesuniec nie jest zapisany, a przesuniecia w %1 nie sa zapisane. Zapisac wszystko?</source>
        <extracomment>%1 the STI file&apos;s name, or several names</extracomment>
        <translation>The JSD list has changed since it was last saved, the offset log is not saved and the offsets in %1 are not saved. Save them all?</translation>
    </message>
    <message>
        <source>Lista JSD zmienila sie od ostatniego zapisu, a przesuniecia w %1 nie sa zapisane. Zapisac oba?</source>
        <extracomment>%1 the STI file&apos;s name, or several names</extracomment>
        <translation>The JSD list has changed since it was last saved and the offsets in %1 are not saved. Save both?</translation>
    </message>
    <message>
        <source>Dziennik przesuniec nie jest zapisany, a przesuniecia w %1 nie sa zapisane. Zapisac oba?</source>
        <extracomment>%1 the STI file&apos;s name, or several names</extracomment>
        <translation>The offset log is not saved and the offsets in %1 are not saved. Save both?</translation>
    </message>
    <message>
        <source>Przesuniecia w %1 nie sa zapisane. Zapisac je?</source>
        <extracomment>%1 the STI file&apos;s name, or several names</extracomment>
        <translation>The offsets in %1 are not saved. Save them?</translation>
    </message>
    <message>
        <source>Budowanie TARVELIN.JSD</source>
        <translation>Building TARVELIN.JSD</translation>
    </message>
    <message>
        <source>Lista JSD zmienila sie od ostatniego zapisu. Zapisac ja?</source>
        <translation>The JSD list has changed since it was last saved. Save it?</translation>
    </message>
    <message>
        <source>Lista JSD zmienila sie od ostatniego zapisu, a dziennik przesuniec nie jest zapisany. Zapisac oba?</source>
        <translation>The JSD list has changed since it was last saved and the offset log is not saved. Save both?</translation>
    </message>
    <message>
        <source>Zapisz</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Zachowaj moje</source>
        <translation>Keep mine</translation>
    </message>
    <message>
        <source>Zapisz pusty</source>
        <translation>Write empty</translation>
    </message>
    <message>
        <source>Nie zapisuj</source>
        <translation>Don&apos;t save</translation>
    </message>
    <message>
        <source>Wez z pliku</source>
        <translation>Take the file&apos;s</translation>
    </message>
    <message>
        <source>Anuluj</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Zapisz liste</source>
        <translation>Save list</translation>
    </message>
    <message>
        <source>Wczytaj liste</source>
        <translation>Load list</translation>
    </message>
    <message>
        <source>Wczytaj plik JSD</source>
        <translation>Read JSD file</translation>
    </message>
    <message>
        <source>Pliki JSD (*.JSD *.jsd);;Wszystkie pliki (*)</source>
        <extracomment>the patterns in brackets stay as they are</extracomment>
        <translation>JSD files (*.JSD *.jsd);;All files (*)</translation>
    </message>
    <message>
        <source>Listy (*.txt);;Wszystkie pliki (*)</source>
        <translation>Lists (*.txt);;All files (*)</translation>
    </message>
</context>
<context>
    <name>tarvelin::Magnifier</name>
    <message>
        <source>wl.</source>
        <translation>on</translation>
    </message>
    <message>
        <source>wyl.</source>
        <translation>off</translation>
    </message>
    <message>
        <source>wl., brak poprzedniej klatki</source>
        <translation>on, no previous frame</translation>
    </message>
    <message>
        <source>Lupa x%1</source>
        <extracomment>%1 the zoom</extracomment>
        <translation>Magnifier x%1</translation>
    </message>
    <message>
        <source>Powiekszenie x%1: + / - lub Ctrl+kolko myszy
K: krzyzyk w rogu kratki (%2)   S: siatka kratek (%3)
C: cien na pol sily (%4)   P: poprzednia klatka na pol sily (%5)
G: warstwy jak w grze (%6)   F2 lub Esc: zamknij
Przesuwanie: paski, kolko (Shift: w bok), srodkowy przycisk</source>
        <extracomment>%1 the zoom; %2 to %6 whether each is on</extracomment>
        <translation>Zoom x%1: + / - or Ctrl+mouse wheel
K: crosshair on the cell&apos;s corner (%2)   S: cell grid (%3)
C: shadow at half strength (%4)   P: previous frame at half strength (%5)
G: layers in the game&apos;s order (%6)   F2 or Esc: close
Panning: bars, wheel (Shift: sideways), middle button</translation>
    </message>
</context>
<context>
    <name>tarvelin::PaletteFocus</name>
    <message>
        <source>Typ %1 - niedostepny</source>
        <extracomment>%1 the box type</extracomment>
        <translation>Type %1 - unavailable</translation>
    </message>
    <message>
        <source>Typ %1</source>
        <extracomment>%1 the box type</extracomment>
        <translation>Type %1</translation>
    </message>
</context>
<context>
    <name>tarvelin::RecentMenu</name>
    <message>
        <source>Ostatnie</source>
        <translation>Recent</translation>
    </message>
    <message>
        <source>Obraz: %1</source>
        <extracomment>%1 a file&apos;s name</extracomment>
        <translation>Image: %1</translation>
    </message>
    <message>
        <source>Cien: %1</source>
        <extracomment>%1 a file&apos;s name</extracomment>
        <translation>Shadow: %1</translation>
    </message>
    <message>
        <source>Klatki: %1 (folder)</source>
        <extracomment>%1 a folder&apos;s name</extracomment>
        <translation>Frames: %1 (folder)</translation>
    </message>
    <message>
        <source>Klatki: %1 i %2 inny</source>
        <extracomment>%1 the first file&apos;s name, %2 how many files more: 1</extracomment>
        <translation>Frames: %1 and %2 other</translation>
    </message>
    <message>
        <source>Klatki: %1 i %2 inne</source>
        <extracomment>%1 the first file&apos;s name, %2 how many files more: 2-4, 22-24, ...</extracomment>
        <translation>Frames: %1 and %2 others</translation>
    </message>
    <message>
        <source>Klatki: %1 i %2 innych</source>
        <extracomment>%1 the first file&apos;s name, %2 how many files more: 5-21, 25-31, ...</extracomment>
        <translation>Frames: %1 and %2 others</translation>
    </message>
    <message>
        <source>Brak</source>
        <translation>None</translation>
    </message>
    <message>
        <source>Nie ma juz %1: usunieto z listy ostatnich.</source>
        <extracomment>%1 the file or folder</extracomment>
        <translation>%1 is gone: removed from the recent list.</translation>
    </message>
</context>
</TS>
