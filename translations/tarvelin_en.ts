<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="pl">
<context>
    <name>CommandLine</name>
    <message>
        <source>NAZWA[:OPCJE]</source>
        <translation>NAME[:OPTIONS]</translation>
    </message>
    <message>
        <source>wtyczka platformy (xcb, wayland, offscreen...)</source>
        <translation>platform plugin (xcb, wayland, offscreen...)</translation>
    </message>
    <message>
        <source>FOLDER</source>
        <translation>FOLDER</translation>
    </message>
    <message>
        <source>folder wtyczek platformy</source>
        <translation>folder of the platform plugins</translation>
    </message>
    <message>
        <source>MOTYW</source>
        <translation>THEME</translation>
    </message>
    <message>
        <source>motyw platformy</source>
        <translation>platform theme</translation>
    </message>
    <message>
        <source>WTYCZKA</source>
        <translation>PLUGIN</translation>
    </message>
    <message>
        <source>dodatkowa wtyczka urzadzen wejscia</source>
        <translation>extra input device plugin</translation>
    </message>
    <message>
        <source>PORT</source>
        <translation>PORT</translation>
    </message>
    <message>
        <source>debuger QML/JS</source>
        <translation>QML/JS debugger</translation>
    </message>
    <message>
        <source>GEOMETRIA</source>
        <translation>GEOMETRY</translation>
    </message>
    <message>
        <source>polozenie i rozmiar pierwszego okna</source>
        <translation>position and size of the first window</translation>
    </message>
    <message>
        <source>IKONA</source>
        <translation>ICON</translation>
    </message>
    <message>
        <source>ikona okien</source>
        <translation>icon of the windows</translation>
    </message>
    <message>
        <source>TYTUL</source>
        <translation>TITLE</translation>
    </message>
    <message>
        <source>tytul pierwszego okna</source>
        <translation>title of the first window</translation>
    </message>
    <message>
        <source>uklad od prawej do lewej</source>
        <translation>right-to-left layout</translation>
    </message>
    <message>
        <source>SESJA</source>
        <translation>SESSION</translation>
    </message>
    <message>
        <source>sesja menedzera sesji do przywrocenia</source>
        <translation>the session manager&apos;s session to restore</translation>
    </message>
    <message>
        <source>HOST:EKRAN</source>
        <translation>HOST:DISPLAY</translation>
    </message>
    <message>
        <source>serwer X11</source>
        <translation>X11 server</translation>
    </message>
    <message>
        <source>jak -qwindowgeometry (X11)</source>
        <translation>as -qwindowgeometry (X11)</translation>
    </message>
    <message>
        <source>STYL</source>
        <translation>STYLE</translation>
    </message>
    <message>
        <source>styl kontrolek</source>
        <translation>widget style</translation>
    </message>
    <message>
        <source>PLIK</source>
        <translation>FILE</translation>
    </message>
    <message>
        <source>arkusz stylu z pliku</source>
        <translation>style sheet from a file</translation>
    </message>
    <message>
        <source>na koncu liczba kontrolek, ktore zostaly</source>
        <translation>at the end, the number of widgets left</translation>
    </message>
    <message>
        <source>Tarvelin: mierzy przesuniecia obrazu i cienia wzgledem kratki i buduje TARVELIN.JSD.

Z oknem:
  tarvelin [IMAGE [SHADOW]]                      wkleja obraz i cien z plikow
  tarvelin --frames PLIK|FOLDER...               otwiera klatki jak Ctrl+F

Bez okna:
  tarvelin --build TYP[,TYP...] [--output PLIK]  buduje plik JSD
  tarvelin --read PLIK                           wypisuje typy z pliku JSD
  tarvelin --sti-info PLIK.STI                   wypisuje podobrazy pliku STI
  tarvelin --sti-offsets OBRAZ.STI [--shadow CIEN.STI] --from PLIK.CSV
                                                 zapisuje przesuniecia z dziennika w STI
  tarvelin --make-sti WYNIK.STI [--shadow WYNIK_SH.STI] KLATKA...
                                                 robi STI z klatek</source>
        <translation>Tarvelin: measures image and shadow offsets from the floor cell and builds TARVELIN.JSD.

With the window:
  tarvelin [IMAGE [SHADOW]]                        pastes the image and the shadow from files
  tarvelin --frames FILE|FOLDER...                 opens frames as Ctrl+F does

Without the window:
  tarvelin --build TYPE[,TYPE...] [--output FILE]  builds a JSD file
  tarvelin --read FILE                             prints the types in a JSD file
  tarvelin --sti-info FILE.STI                     lists the subimages of an STI file
  tarvelin --sti-offsets IMAGE.STI [--shadow SHADOW.STI] --from FILE.CSV
                                                   writes the offsets of an offset log into the STI
  tarvelin --make-sti OUTPUT.STI [--shadow OUTPUT_SH.STI] FRAME...
                                                   makes an STI of frames</translation>
    </message>
    <message>
        <source>argumenty to klatki: pliki albo folder, jak Ctrl+F (jeden plik: caly jego folder)</source>
        <translation>the arguments are frames: files or a folder, as with Ctrl+F (one file: its whole folder)</translation>
    </message>
    <message>
        <source>obraz wklejony jak przez &quot;Wklej Obraz&quot;</source>
        <translation>image, pasted as by &quot;Paste Image&quot;</translation>
    </message>
    <message>
        <source>[IMAGE [SHADOW]] | --frames PLIK|FOLDER...</source>
        <translation>[IMAGE [SHADOW]] | --frames FILE|FOLDER...</translation>
    </message>
    <message>
        <source>cien wklejony jak przez &quot;Wklej Cien&quot;</source>
        <translation>shadow, pasted as by &quot;Paste Shadow&quot;</translation>
    </message>
    <message>
        <source>Brak klatek: --frames PLIK|FOLDER...</source>
        <translation>No frames: --frames FILE|FOLDER...</translation>
    </message>
    <message>
        <source>Nie ma pliku ani folderu klatek %1.</source>
        <extracomment>%1 the file or folder given after --frames</extracomment>
        <translation>No file or folder of frames at %1.</translation>
    </message>
    <message>
        <source>Za duzo argumentow: najwyzej IMAGE i SHADOW.</source>
        <translation>Too many arguments: at most IMAGE and SHADOW.</translation>
    </message>
    <message>
        <source>jezyk okna i komunikatow: pl (domyslny) albo en</source>
        <translation>the language of the window and the messages: pl (the default) or en</translation>
    </message>
    <message>
        <source>KOD</source>
        <translation>CODE</translation>
    </message>
</context>
<context>
    <name>DesktopSession</name>
    <message>
        <source>Okno Tarvelina potrzebuje sesji pulpitu (X11 z DISPLAY albo Wayland z WAYLAND_DISPLAY); bez niej dzialaja --build, --read, --sti-info, --sti-offsets, --make-sti, --help i --version.</source>
        <translation>Tarvelin&apos;s window needs a desktop session (X11 with DISPLAY or Wayland with WAYLAND_DISPLAY); without one, --build, --read, --sti-info, --sti-offsets, --make-sti, --help and --version still work.</translation>
    </message>
</context>
<context>
    <name>FileDialogs</name>
    <message>
        <source>Wszystkie pliki (*)</source>
        <translation>All files (*)</translation>
    </message>
    <message>
        <source>Obrazki (%1)</source>
        <extracomment>%1 the patterns of the picture files</extracomment>
        <translation>Pictures (%1)</translation>
    </message>
    <message>
        <source>brak animacji</source>
        <translation>no animation</translation>
    </message>
    <message>
        <source>Klatek na kierunek:</source>
        <translation>Frames per direction:</translation>
    </message>
    <message>
        <source>Otworz obraz</source>
        <translation>Open Image</translation>
    </message>
    <message>
        <source>Otworz cien</source>
        <translation>Open Shadow</translation>
    </message>
    <message>
        <source>Otworz klatki (jeden plik: caly jego folder)</source>
        <translation>Open Frames (one file: its whole folder)</translation>
    </message>
    <message>
        <source>Otworz folder klatek</source>
        <translation>Open Frame Folder</translation>
    </message>
    <message>
        <source>Zapisz dziennik przesuniec</source>
        <translation>Save Offset Log</translation>
    </message>
    <message>
        <source>Eksportuj STI</source>
        <translation>Export STI</translation>
    </message>
</context>
<context>
    <name>FileInput</name>
    <message>
        <source>przesuniecia w schowku</source>
        <translation>offsets on clipboard</translation>
    </message>
    <message>
        <source>bez cienia</source>
        <translation>no shadow</translation>
    </message>
    <message>
        <source>koniec klatek</source>
        <translation>frames closed</translation>
    </message>
    <message>
        <source>Brak obrazkow do otwarcia jako klatki: %1.</source>
        <extracomment>%1 the first file or folder chosen</extracomment>
        <translation>No pictures to open as frames: %1.</translation>
    </message>
    <message>
        <source>Otwieranie zestawu</source>
        <translation>Opening the frame set</translation>
    </message>
    <message>
        <source>otwieranie klatek: %1</source>
        <extracomment>%1 how many frames were found so far</extracomment>
        <translation>opening frames: %1</translation>
    </message>
    <message>
        <source>Przesuniecia na wszystkie klatki</source>
        <translation>Offsets on every frame</translation>
    </message>
    <message>
        <source>Przesuwanie klatek</source>
        <translation>Moving frames</translation>
    </message>
    <message>
        <source>Przesuniecie wszystkich klatek</source>
        <translation>Every frame moved</translation>
    </message>
    <message>
        <source>Dopasowanie do poprzedniej klatki</source>
        <translation>Match to the frame before</translation>
    </message>
    <message>
        <source>zapisano %1</source>
        <extracomment>%1 the log&apos;s file name, in the title bar</extracomment>
        <translation>saved %1</translation>
    </message>
    <message>
        <source>Zapisywanie przesuniec w STI</source>
        <translation>Writing offsets into STI</translation>
    </message>
    <message>
        <source>Wczytywanie ponowne</source>
        <translation>Reloading</translation>
    </message>
</context>
<context>
    <name>FolderMemory</name>
    <message>
        <source>%1 Foldery okien wyboru plikow i ostatnie pliki nie beda zapamietane.</source>
        <extracomment>%1 why the file was not written</extracomment>
        <translation>%1 The file dialogs&apos; folders and the recent files will not be remembered.</translation>
    </message>
</context>
<context>
    <name>FrameShiftDialog</name>
    <message>
        <source>Obraz</source>
        <translation>Image</translation>
    </message>
    <message>
        <source>Cien</source>
        <translation>Shadow</translation>
    </message>
    <message>
        <source>Przesun wszystkie klatki</source>
        <translation>Move Every Frame</translation>
    </message>
    <message>
        <source>X o:</source>
        <extracomment>by how much every frame moves across</extracomment>
        <translation>X by:</translation>
    </message>
    <message>
        <source>Y o:</source>
        <extracomment>by how much every frame moves down</extracomment>
        <translation>Y by:</translation>
    </message>
</context>
<context>
    <name>Language</name>
    <message>
        <source>Opcja --lang wymaga jezyka: %1.</source>
        <extracomment>%1 the languages&apos; codes</extracomment>
        <translation>--lang needs a language: %1.</translation>
    </message>
    <message>
        <source>Nieznany jezyk %1 w --lang; znane: %2.</source>
        <extracomment>%1 what was given, %2 the languages&apos; codes</extracomment>
        <translation>Unknown language %1 in --lang; known: %2.</translation>
    </message>
    <message>
        <source>brak pliku lub plik uszkodzony</source>
        <translation>the file is missing or damaged</translation>
    </message>
    <message>
        <source>Nie mozna wczytac tlumaczenia %1: %2. Program mowi po polsku.</source>
        <extracomment>%1 the catalogue&apos;s file, %2 the reason</extracomment>
        <translation>Cannot read the catalogue %1: %2. The program speaks Polish.</translation>
    </message>
    <message>
        <source>pl</source>
        <extracomment>The code of the catalogue&apos;s language, as --lang takes it</extracomment>
        <translation>en</translation>
    </message>
</context>
<context>
    <name>OffsetsDialog</name>
    <message>
        <source>Przesuniecia</source>
        <translation>Offsets</translation>
    </message>
    <message>
        <source>&amp;Obraz X,Y</source>
        <translation>&amp;Image X,Y</translation>
    </message>
    <message>
        <source>&amp;Cien X,Y</source>
        <translation>&amp;Shadow X,Y</translation>
    </message>
</context>
<context>
    <name>StiExport</name>
    <message>
        <source>Brak klatek do eksportu: najpierw otworz klatki (Ctrl+F).</source>
        <translation>No frames to export: open frames first (Ctrl+F).</translation>
    </message>
    <message>
        <source>Eksportowanie STI</source>
        <translation>Exporting STI</translation>
    </message>
</context>
</TS>
