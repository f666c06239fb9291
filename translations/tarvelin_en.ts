<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="pl">
<context>
    <name>Arguments</name>
    <message>
        <source>Nazwa spoza UTF-8, ktorej nie mozna otworzyc ani zapisac: %1.</source>
        <extracomment>%1 the name as a file manager shows it, each byte that is not UTF-8 in hex</extracomment>
        <translation>A name that is not UTF-8 cannot be opened or written: %1.</translation>
    </message>
</context>
<context>
    <name>BaseMessages</name>
    <message>
        <source>przekroczony przydzial miejsca na dysku</source>
        <translation>disk quota exceeded</translation>
    </message>
    <message>
        <source>system plikow jest uszkodzony</source>
        <translation>the file system is damaged</translation>
    </message>
    <message>
        <source>brak uprawnien</source>
        <translation>no permission</translation>
    </message>
    <message>
        <source>to nie jest zwykly plik</source>
        <translation>not a regular file</translation>
    </message>
    <message>
        <source>plik chwilowo niedostepny, sprobuj ponownie</source>
        <translation>file unavailable for now, try again</translation>
    </message>
    <message>
        <source>brak urzadzenia</source>
        <translation>no such device</translation>
    </message>
    <message>
        <source>system plikow nie obsluguje tej operacji</source>
        <translation>the file system does not support this operation</translation>
    </message>
    <message>
        <source>zerwane polaczenie z dyskiem sieciowym</source>
        <translation>connection to the network drive lost</translation>
    </message>
    <message>
        <source>brak polaczenia z dyskiem sieciowym</source>
        <translation>no connection to the network drive</translation>
    </message>
    <message>
        <source>brak pliku</source>
        <translation>no such file</translation>
    </message>
    <message>
        <source>czesc sciezki nie jest folderem</source>
        <translation>part of the path is not a folder</translation>
    </message>
    <message>
        <source>to jest folder</source>
        <translation>it is a folder</translation>
    </message>
    <message>
        <source>brak miejsca na dysku</source>
        <translation>no space left on the disk</translation>
    </message>
    <message>
        <source>dysk tylko do odczytu</source>
        <translation>read-only disk</translation>
    </message>
    <message>
        <source>przekroczony limit rozmiaru pliku</source>
        <translation>file size limit exceeded</translation>
    </message>
    <message>
        <source>plik jest za duzy</source>
        <translation>the file is too big</translation>
    </message>
    <message>
        <source>za dlugi lancuch linkow symbolicznych</source>
        <translation>too long a chain of symbolic links</translation>
    </message>
    <message>
        <source>za dluga nazwa pliku lub sciezki</source>
        <translation>file name or path too long</translation>
    </message>
    <message>
        <source>blad odczytu lub zapisu dysku</source>
        <translation>disk read or write error</translation>
    </message>
    <message>
        <source>plik lub dysk jest zajety</source>
        <translation>the file or disk is busy</translation>
    </message>
    <message>
        <source>plik jest uzywany przez dzialajacy program</source>
        <translation>the file is in use by a running program</translation>
    </message>
    <message>
        <source>nie mozna przeniesc pliku na inny dysk</source>
        <translation>cannot move the file to another disk</translation>
    </message>
    <message>
        <source>za duzo otwartych plikow w programie</source>
        <translation>too many open files in the program</translation>
    </message>
    <message>
        <source>za duzo otwartych plikow w systemie</source>
        <translation>too many open files in the system</translation>
    </message>
    <message>
        <source>brak pamieci</source>
        <translation>out of memory</translation>
    </message>
    <message>
        <source>system plikow nie przyjmuje tej nazwy lub operacji</source>
        <translation>the file system does not accept this name or operation</translation>
    </message>
    <message>
        <source>operacja przerwana</source>
        <translation>operation interrupted</translation>
    </message>
    <message>
        <source>za duzo linkow do pliku</source>
        <translation>too many links to the file</translation>
    </message>
    <message>
        <source>plik juz istnieje</source>
        <translation>the file already exists</translation>
    </message>
    <message>
        <source>folder nie jest pusty</source>
        <translation>the folder is not empty</translation>
    </message>
    <message>
        <source>plik zamkniety przed koncem operacji</source>
        <translation>the file was closed before the operation ended</translation>
    </message>
    <message>
        <source>brak wolnych blokad plikow</source>
        <translation>no file locks left</translation>
    </message>
    <message>
        <source>blokady plikow czekaja na siebie nawzajem</source>
        <translation>file locks are waiting for each other</translation>
    </message>
    <message>
        <source>system nie obsluguje tej operacji</source>
        <translation>the system does not support this operation</translation>
    </message>
    <message>
        <source>nazwa zawiera znak, ktorego system plikow nie przyjmuje</source>
        <translation>the name has a character the file system does not accept</translation>
    </message>
    <message>
        <source>potok zamkniety</source>
        <translation>pipe closed</translation>
    </message>
    <message>
        <source>blad pamieci programu</source>
        <translation>program memory error</translation>
    </message>
    <message>
        <source>przekroczony czas oczekiwania na dysk</source>
        <translation>timed out waiting for the disk</translation>
    </message>
    <message>
        <source>operacja anulowana</source>
        <translation>operation cancelled</translation>
    </message>
    <message>
        <source>brak pamieci systemu</source>
        <translation>the system is out of memory</translation>
    </message>
    <message>
        <source>brak polaczenia z dyskiem</source>
        <translation>no connection to the disk</translation>
    </message>
    <message>
        <source>plik na dysku sieciowym zmienil sie lub zniknal</source>
        <translation>the file on the network drive changed or is gone</translation>
    </message>
    <message>
        <source>blad odczytu lub zapisu dysku sieciowego</source>
        <translation>network drive read or write error</translation>
    </message>
    <message>
        <source>brak nosnika w napedzie</source>
        <translation>no medium in the drive</translation>
    </message>
    <message>
        <source>brak danych pliku</source>
        <translation>no file data</translation>
    </message>
    <message>
        <source>blad systemu nr %1</source>
        <extracomment>%1 the system&apos;s number of the error</extracomment>
        <translation>system error %1</translation>
    </message>
    <message>
        <source>plik jest otwarty w innym programie</source>
        <translation>the file is open in another program</translation>
    </message>
    <message>
        <source>nieprawidlowa nazwa pliku</source>
        <translation>invalid file name</translation>
    </message>
    <message>
        <source>urzadzenie nie jest gotowe</source>
        <translation>the device is not ready</translation>
    </message>
    <message>
        <source>plik jest wlasnie usuwany</source>
        <translation>the file is being deleted</translation>
    </message>
    <message>
        <source>blad systemu Windows nr %1</source>
        <extracomment>%1 the Windows error code</extracomment>
        <translation>Windows error %1</translation>
    </message>
    <message>
        <source>to jest potok (FIFO), nie plik</source>
        <translation>it is a pipe (FIFO), not a file</translation>
    </message>
    <message>
        <source>to jest urzadzenie, nie plik</source>
        <translation>it is a device, not a file</translation>
    </message>
    <message>
        <source>Nie mozna zapisac %1: %2.</source>
        <extracomment>%1 the file, %2 why it could not be written</extracomment>
        <translation>Cannot write %1: %2.</translation>
    </message>
    <message>
        <source>link prowadzi do brakujacego folderu %1</source>
        <extracomment>%1 the folder</extracomment>
        <translation>the link leads to a missing folder %1</translation>
    </message>
    <message>
        <source>brak folderu %1</source>
        <extracomment>%1 the folder</extracomment>
        <translation>no folder %1</translation>
    </message>
    <message>
        <source>link prowadzi do brakujacego pliku %1</source>
        <extracomment>%1 the file the link names</extracomment>
        <translation>the link leads to a missing file %1</translation>
    </message>
    <message>
        <source>w tym miejscu jest folder</source>
        <translation>a folder is in its place</translation>
    </message>
    <message>
        <source>plik jest tylko do odczytu</source>
        <translation>the file is read-only</translation>
    </message>
    <message>
        <source>nie mozna zachowac wlasciciela i grupy pliku</source>
        <translation>cannot keep the file&apos;s owner and group</translation>
    </message>
    <message>
        <source>to ten sam plik co %1</source>
        <extracomment>%1 the other file of the same write</extracomment>
        <translation>it is the same file as %1</translation>
    </message>
    <message>
        <source>ten plik zapisuje teraz inny Tarvelin</source>
        <translation>another Tarvelin is writing this file now</translation>
    </message>
    <message>
        <source>Zaden z plikow nie zostal zmieniony.</source>
        <translation>None of the files was changed.</translation>
    </message>
    <message>
        <source>Plik %1 ma juz nowa zawartosc: nie mozna przywrocic starej (%2).</source>
        <extracomment>%1 the file, %2 why its old bytes could not be put back</extracomment>
        <translation>File %1 already has its new content: cannot bring back the old (%2).</translation>
    </message>
    <message>
        <source>Przerwano: nic wiecej nie zapisano.</source>
        <translation>Stopped: nothing more was written.</translation>
    </message>
</context>
<context>
    <name>BuildCommand</name>
    <message>
        <source>Uzycie: tarvelin --build TYP[,TYP...] [--output PLIK]
        tarvelin --read PLIK
        tarvelin --sti-info PLIK.STI
        tarvelin --sti-offsets OBRAZ.STI [--shadow CIEN.STI] --from PLIK.CSV
        tarvelin --make-sti WYNIK.STI [--shadow WYNIK_SH.STI] [--frames-per-direction N] KLATKA...</source>
        <extracomment>The options stay as they are; the following lines line up after &quot;Uzycie: &quot;</extracomment>
        <translation>Usage: tarvelin --build TYPE[,TYPE...] [--output FILE]
       tarvelin --read FILE
       tarvelin --sti-info FILE.STI
       tarvelin --sti-offsets IMAGE.STI [--shadow SHADOW.STI] --from FILE.CSV
       tarvelin --make-sti OUT.STI [--shadow OUT_SH.STI] [--frames-per-direction N] FRAME...</translation>
    </message>
    <message>
        <source>%1: pusta nazwa pliku.</source>
        <extracomment>%1 the option</extracomment>
        <translation>%1: empty file name.</translation>
    </message>
    <message>
        <source>Nieznany argument &quot;%1&quot;.</source>
        <extracomment>%1 the argument as given</extracomment>
        <translation>Unknown argument &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>klatka %1/%2</source>
        <extracomment>--sti-info&apos;s column of a subimage&apos;s animation frame: %1 the frame, %2 of how many</extracomment>
        <translation>frame %1/%2</translation>
    </message>
    <message>
        <source>Kazda opcja moze byc podana tylko raz.</source>
        <translation>Each option may be given only once.</translation>
    </message>
    <message>
        <source>--frames-per-direction idzie tylko z --make-sti.</source>
        <translation>--frames-per-direction goes only with --make-sti.</translation>
    </message>
    <message>
        <source>Podaj albo --sti-offsets, albo --make-sti.</source>
        <translation>Give either --sti-offsets or --make-sti.</translation>
    </message>
    <message>
        <source>%1 idzie bez --build, --read, --sti-info i --output.</source>
        <extracomment>%1 the option, --sti-offsets or --make-sti</extracomment>
        <translation>%1 goes without --build, --read, --sti-info and --output.</translation>
    </message>
    <message>
        <source>--shadow: ten sam plik co %1.</source>
        <extracomment>%1 the option, --sti-offsets or --make-sti</extracomment>
        <translation>--shadow: the same file as %1.</translation>
    </message>
    <message>
        <source>--from idzie tylko z --sti-offsets.</source>
        <translation>--from goes only with --sti-offsets.</translation>
    </message>
    <message>
        <source>--make-sti: brak klatek.</source>
        <translation>--make-sti: no frames.</translation>
    </message>
    <message>
        <source>--frames-per-direction: &quot;%1&quot; nie jest liczba od 1 do 255.</source>
        <extracomment>%1 the text given</extracomment>
        <translation>--frames-per-direction: &quot;%1&quot; is not a number from 1 to 255.</translation>
    </message>
    <message>
        <source>--sti-offsets: brak --from PLIK.CSV.</source>
        <translation>--sti-offsets: no --from FILE.CSV.</translation>
    </message>
    <message>
        <source>--shadow idzie tylko z --sti-offsets i --make-sti.</source>
        <translation>--shadow goes only with --sti-offsets and --make-sti.</translation>
    </message>
    <message>
        <source>--sti-info idzie bez --build, --read i --output.</source>
        <translation>--sti-info goes without --build, --read and --output.</translation>
    </message>
    <message>
        <source>Podaj albo --build, albo --read.</source>
        <translation>Give either --build or --read.</translation>
    </message>
    <message>
        <source>--output idzie tylko z --build.</source>
        <translation>--output goes only with --build.</translation>
    </message>
</context>
<context>
    <name>BuildSummary</name>
    <message>
        <source>1 wpis</source>
        <translation>1 entry</translation>
    </message>
    <message>
        <source>%1 wpisy</source>
        <extracomment>%1 entries: 2-4, 22-24, ...</extracomment>
        <translation>%1 entries</translation>
    </message>
    <message>
        <source>%1 wpisow</source>
        <extracomment>%1 entries: 0, 5-21, 25-31, ...</extracomment>
        <translation>%1 entries</translation>
    </message>
    <message>
        <source>1 bajt</source>
        <translation>1 byte</translation>
    </message>
    <message>
        <source>%1 bajty</source>
        <extracomment>%1 bytes: 2-4, 22-24, ...</extracomment>
        <translation>%1 bytes</translation>
    </message>
    <message>
        <source>%1 bajtow</source>
        <extracomment>%1 bytes: 0, 5-21, 25-31, ...</extracomment>
        <translation>%1 bytes</translation>
    </message>
    <message>
        <source>Zapisano %1: %2, %3
w %4</source>
        <extracomment>%1 the JSD file, %2 its entries (&quot;3 entries&quot;), %3 its bytes (&quot;262 bytes&quot;), %4 the folder it went to</extracomment>
        <translation>Wrote %1: %2, %3
in %4</translation>
    </message>
</context>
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
    <name>CoreMessages</name>
    <message>
        <source>%1 i jeszcze %2</source>
        <extracomment>%1 a list of file names, %2 how many more files are not named</extracomment>
        <translation>%1 and %2 more</translation>
    </message>
    <message>
        <source>Obrazek ze schowka jest za duzy (%1).</source>
        <extracomment>%1 the picture&apos;s size and the limit</extracomment>
        <translation>The picture on the clipboard is too big (%1).</translation>
    </message>
    <message>
        <source>Obrazek ze schowka jest uszkodzony (%1).</source>
        <extracomment>%1 what is wrong with the picture</extracomment>
        <translation>The picture on the clipboard is damaged (%1).</translation>
    </message>
    <message>
        <source>Obrazek ze schowka jest uszkodzony.</source>
        <translation>The picture on the clipboard is damaged.</translation>
    </message>
    <message>
        <source>Schowek nie zawiera obrazka.</source>
        <translation>The clipboard holds no picture.</translation>
    </message>
    <message>
        <source>Nie mozna wczytac cienia %1: %2.</source>
        <extracomment>%1 file name, %2 the reason</extracomment>
        <translation>Cannot load the shadow %1: %2.</translation>
    </message>
    <message>
        <source>Nie mozna wczytac obrazu %1: %2.</source>
        <extracomment>%1 file name, %2 the reason</extracomment>
        <translation>Cannot load the image %1: %2.</translation>
    </message>
    <message>
        <source>Nie mozna wczytac kratki %1: %2. Program dziala bez kratki.</source>
        <extracomment>%1 file name, %2 the reason</extracomment>
        <translation>Cannot load the cell %1: %2. The program works without a cell.</translation>
    </message>
    <message>
        <source>Nie mozna wczytac obrazka %1: %2. Typ %3 wybrany bez obrazka.</source>
        <extracomment>%1 file name, %2 the reason, %3 the box type</extracomment>
        <translation>Cannot load the picture %1: %2. Type %3 chosen without a picture.</translation>
    </message>
    <message>
        <source>Pominieto pliki o nazwach spoza UTF-8, ktorych nie mozna otworzyc: %1.</source>
        <extracomment>%1 the files&apos; names as a file manager shows them</extracomment>
        <translation>Left out files whose names are not UTF-8 and cannot be opened: %1.</translation>
    </message>
    <message>
        <source>Rozna liczba podobrazow: %1 ma %2, cien %3 ma %4; podobrazy od %4 sa bez cienia.</source>
        <extracomment>%1 the image STI, %2 its subimage count, %3 the shadow STI, %4 its subimage count</extracomment>
        <translation>Subimage counts differ: %1 has %2, the shadow %3 has %4; subimages from %4 on have no shadow.</translation>
    </message>
    <message>
        <source>Rozna liczba podobrazow: %1 ma %2, cien %3 ma %4.</source>
        <extracomment>%1 the image STI, %2 its subimage count, %3 the shadow STI, %4 its subimage count</extracomment>
        <translation>Subimage counts differ: %1 has %2, the shadow %3 has %4.</translation>
    </message>
    <message>
        <source>Schowek nie zawiera przesuniec (np. image -2,0 shadow 4,3 type 7).</source>
        <extracomment>The example is the clipboard&apos;s format: its words stay as they are</extracomment>
        <translation>The clipboard holds no offsets (e.g. image -2,0 shadow 4,3 type 7).</translation>
    </message>
    <message>
        <source>Typ w przesunieciach musi byc od 1 do 24.</source>
        <translation>The type in the offsets must be from 1 to 24.</translation>
    </message>
    <message>
        <source>Przesuniecie %1 musi byc od %2 do %3.</source>
        <extracomment>%1 which offset (&quot;obrazu X&quot;: the image&apos;s X), %2 and %3 the lowest and highest</extracomment>
        <translation>The %1 offset must be from %2 to %3.</translation>
    </message>
    <message>
        <source>Typ %1 w przesunieciach jest niedostepny.</source>
        <extracomment>%1 the box type</extracomment>
        <translation>Type %1 in the offsets is not available.</translation>
    </message>
    <message>
        <source>Brak poprzedniej klatki do dopasowania.</source>
        <translation>No previous frame to match.</translation>
    </message>
    <message>
        <source>Nie mozna dopasowac klatki %1: jej obrys ma %2 x %3 px, najwyzej %4 px na bok.</source>
        <extracomment>%1 the frame&apos;s file, %2 x %3 its opaque box, %4 the limit</extracomment>
        <translation>Cannot match the frame %1: its opaque box is %2 x %3 px, at most %4 px a side.</translation>
    </message>
    <message>
        <source>Brak klatek do listy: najpierw otworz klatki (Ctrl+F).</source>
        <translation>No frames for the list: open frames first (Ctrl+F).</translation>
    </message>
    <message>
        <source>Dziennik przesuniec jest pusty: najpierw otworz klatki (Ctrl+F).</source>
        <translation>The offset log is empty: open frames first (Ctrl+F).</translation>
    </message>
    <message>
        <source>Lista bez zmian, klatki bez wybranego typu: %1.</source>
        <extracomment>%1 the frames&apos; names</extracomment>
        <translation>List unchanged, frames with no type chosen: %1.</translation>
    </message>
    <message>
        <source>Zapisano %1 przesuniecie w %2.</source>
        <extracomment>%1 is 1, %2 the STI file</extracomment>
        <translation>Wrote %1 offset to %2.</translation>
    </message>
    <message>
        <source>Zapisano %1 przesuniecia w %2.</source>
        <extracomment>%1 the count (2-4, 22-24, ...), %2 the STI file</extracomment>
        <translation>Wrote %1 offsets to %2.</translation>
    </message>
    <message>
        <source>Zapisano %1 przesuniec w %2.</source>
        <extracomment>%1 the count (0, 5-21, 25-31, ...), %2 the STI file</extracomment>
        <translation>Wrote %1 offsets to %2.</translation>
    </message>
    <message>
        <source>Nic do zapisania.</source>
        <translation>Nothing to write.</translation>
    </message>
    <message>
        <source>Nie mozna zapisac przesuniec %1: plik ma podobrazow: %2.</source>
        <extracomment>%1 the log&apos;s row (FILE:SUBIMAGE), %2 how many subimages the file has</extracomment>
        <translation>Cannot write the offsets of %1: the file&apos;s subimage count is %2.</translation>
    </message>
    <message>
        <source>Nie mozna zapisac przesuniec: wiersze %1 i %2 sa jednego podobrazu.</source>
        <extracomment>%1 and %2 two rows of the log</extracomment>
        <translation>Cannot write the offsets: rows %1 and %2 are the same subimage.</translation>
    </message>
    <message>
        <source>Nie mozna zapisac przesuniec %1: przesuniecie poza zakresem -32768..32767.</source>
        <extracomment>%1 the log&apos;s row (FILE:SUBIMAGE)</extracomment>
        <translation>Cannot write the offsets of %1: an offset outside -32768..32767.</translation>
    </message>
    <message>
        <source>W dzienniku nie ma klatek pliku %1.</source>
        <extracomment>%1 the STI file</extracomment>
        <translation>The log has no frames of the file %1.</translation>
    </message>
    <message>
        <source>Zapisano %1: %2 klatka.</source>
        <extracomment>%1 the STI file, %2 is 1</extracomment>
        <translation>Wrote %1: %2 frame.</translation>
    </message>
    <message>
        <source>Zapisano %1: %2 klatki.</source>
        <extracomment>%1 the STI file, %2 the count (2-4, 22-24, ...)</extracomment>
        <translation>Wrote %1: %2 frames.</translation>
    </message>
    <message>
        <source>Zapisano %1: %2 klatek.</source>
        <extracomment>%1 the STI file, %2 the count (0, 5-21, 25-31, ...)</extracomment>
        <translation>Wrote %1: %2 frames.</translation>
    </message>
    <message>
        <source>klatka %1 nie ma cienia</source>
        <extracomment>%1 the frame&apos;s file</extracomment>
        <translation>the frame %1 has no shadow</translation>
    </message>
    <message>
        <source>Nie mozna wczytac dziennika przesuniec %1: %2.</source>
        <extracomment>%1 the CSV file, %2 the reason</extracomment>
        <translation>Cannot load the offset log %1: %2.</translation>
    </message>
    <message>
        <source>Nie mozna odczytac dziennika przesuniec %1: %2.</source>
        <extracomment>%1 the CSV file, %2 the reason</extracomment>
        <translation>Cannot read the offset log %1: %2.</translation>
    </message>
    <message>
        <source>wiersz %1: %2</source>
        <extracomment>%1 the line&apos;s number, %2 what is wrong in it</extracomment>
        <translation>line %1: %2</translation>
    </message>
    <message>
        <source>brak naglowka %1</source>
        <extracomment>%1 the CSV header, which stays as it is</extracomment>
        <translation>no header %1</translation>
    </message>
    <message>
        <source>%1 pol zamiast 6</source>
        <extracomment>%1 how many fields the line has</extracomment>
        <translation>field count %1 instead of 6</translation>
    </message>
    <message>
        <source>pusta nazwa pliku</source>
        <translation>empty file name</translation>
    </message>
    <message>
        <source>ta sama nazwa pliku co w wierszu %1</source>
        <extracomment>%1 the number of the line with the name first</extracomment>
        <translation>the same file name as in line %1</translation>
    </message>
    <message>
        <source>%1 &quot;%2&quot; nie jest liczba</source>
        <extracomment>%1 the CSV column&apos;s name, which stays as it is, %2 the field</extracomment>
        <translation>%1 &quot;%2&quot; is not a number</translation>
    </message>
    <message>
        <source>%1 poza zakresem %2..%3</source>
        <extracomment>%1 the CSV column&apos;s name, which stays as it is, %2..%3 the range</extracomment>
        <translation>%1 outside %2..%3</translation>
    </message>
    <message>
        <source>niezamkniety cudzyslow</source>
        <translation>unclosed quote</translation>
    </message>
    <message>
        <source>tekst po zamykajacym cudzyslowie</source>
        <translation>text after the closing quote</translation>
    </message>
    <message>
        <source>tekst nie jest w UTF-8</source>
        <translation>the text is not UTF-8</translation>
    </message>
    <message>
        <source>plik ma ponad %1 MB</source>
        <extracomment>%1 the limit in megabytes</extracomment>
        <translation>the file is over %1 MB</translation>
    </message>
    <message>
        <source>%1 ma teraz %2 podobraz, przedtem %3.</source>
        <extracomment>%1 the STI file, %2 is 1, %3 the count it had</extracomment>
        <translation>%1 now has %2 subimage, it had %3.</translation>
    </message>
    <message>
        <source>%1 ma teraz %2 podobrazy, przedtem %3.</source>
        <extracomment>%1 the STI file, %2 the count now (2-4, 22-24, ...), %3 the count it had</extracomment>
        <translation>%1 now has %2 subimages, it had %3.</translation>
    </message>
    <message>
        <source>%1 ma teraz %2 podobrazow, przedtem %3.</source>
        <extracomment>%1 the STI file, %2 the count now (0, 5-21, 25-31, ...), %3 the count it had</extracomment>
        <translation>%1 now has %2 subimages, it had %3.</translation>
    </message>
    <message>
        <source>Klatki o zmienionym rozmiarze: %1.</source>
        <extracomment>%1 the frames&apos; names</extracomment>
        <translation>Frames whose size changed: %1.</translation>
    </message>
    <message>
        <source>Przesuniecia tych klatek zmienily sie i w pliku, i tutaj (nie zapisane): %1. Zachowac przesuniecia z okna, czy wziac te z pliku?</source>
        <extracomment>%1 the frames&apos; names</extracomment>
        <translation>The offsets of these frames changed both in the file and here (not saved): %1. Keep the offsets in the window, or take the ones from the file?</translation>
    </message>
    <message>
        <source>Zaden plik STI zestawu nie zmienil sie na dysku.</source>
        <translation>No STI file of the set has changed on disk.</translation>
    </message>
    <message>
        <source>Wczytano ponownie: %1.</source>
        <extracomment>%1 the files&apos; names</extracomment>
        <translation>Reloaded: %1.</translation>
    </message>
    <message>
        <source>Ctrl+R (Wczytaj ponownie) wczytuje pliki zestawu od nowa i zachowuje niezapisane przesuniecia.</source>
        <translation>Ctrl+R (Reload) reads the set&apos;s files again and keeps the unsaved offsets.</translation>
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
    <name>JsdMessages</name>
    <message>
        <source>Lista ma %1 wpisow, a plik JSD miesci najwyzej %2.</source>
        <extracomment>%1 the list&apos;s entries, %2 the most a JSD file holds</extracomment>
        <translation>The list has %1 entries, but a JSD file holds at most %2.</translation>
    </message>
    <message>
        <source>Brak wzorca %1.</source>
        <extracomment>%1 the template file</extracomment>
        <translation>Template %1 is missing.</translation>
    </message>
    <message>
        <source>Wzorzec %1 ma %2 bajtow, a musi miec co najmniej %3.</source>
        <extracomment>%1 the template file, %2 its bytes, %3 the fewest bytes it may have</extracomment>
        <translation>Template %1 has %2 bytes, but needs at least %3.</translation>
    </message>
    <message>
        <source>Nie mozna odczytac wzorca %1: %2.</source>
        <extracomment>%1 the template file, %2 why it could not be read</extracomment>
        <translation>Cannot read template %1: %2.</translation>
    </message>
    <message>
        <source>Nie mozna otworzyc wzorca %1: %2.</source>
        <extracomment>%1 the template file, %2 why it could not be opened</extracomment>
        <translation>Cannot open template %1: %2.</translation>
    </message>
    <message>
        <source>Rekordy maja razem %1 bajtow, a plik JSD miesci najwyzej %2.</source>
        <extracomment>%1 the records&apos; bytes, %2 the most a JSD file holds</extracomment>
        <translation>The records have %1 bytes in all, but a JSD file holds at most %2.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; nie jest typem od %2 do %3.</source>
        <extracomment>%1 the text given as a type, %2 and %3 the first and the last type</extracomment>
        <translation>&quot;%1&quot; is not a type from %2 to %3.</translation>
    </message>
    <message>
        <source>Plik %1, wiersz %2: &quot;%3&quot; nie jest typem od %4 do %5.</source>
        <extracomment>%1 the list file, %2 its line, %3 the line&apos;s text, %4 and %5 the first and the last type</extracomment>
        <translation>File %1, line %2: &quot;%3&quot; is not a type from %4 to %5.</translation>
    </message>
    <message>
        <source>Plik %1, wiersz %2: wpis %3, a plik JSD miesci najwyzej %4 wpisow.</source>
        <extracomment>%1 the list file, %2 its line, %3 the entry on it, %4 the most entries a JSD file holds</extracomment>
        <translation>File %1, line %2: entry %3, but a JSD file holds at most %4 entries.</translation>
    </message>
    <message>
        <source>plik jest za duzy (%1 bajtow, a lista najwyzej %2)</source>
        <extracomment>%1 the list file&apos;s bytes, %2 the most a list file may have</extracomment>
        <translation>the file is too big (%1 bytes, a list at most %2)</translation>
    </message>
    <message>
        <source>Nie mozna wczytac listy %1: %2.</source>
        <extracomment>%1 the list file, %2 why it could not be loaded</extracomment>
        <translation>Cannot load list %1: %2.</translation>
    </message>
    <message>
        <source>Nie mozna odczytac listy %1: %2.</source>
        <extracomment>%1 the list file, %2 why it could not be read</extracomment>
        <translation>Cannot read list %1: %2.</translation>
    </message>
    <message>
        <source>Plik %1: %2.</source>
        <extracomment>%1 the JSD file, %2 why it is refused</extracomment>
        <translation>File %1: %2.</translation>
    </message>
    <message>
        <source>ma %1 bajtow, a plik JSD najwyzej %2</source>
        <extracomment>%1 the file&apos;s bytes, %2 the most a JSD file may have</extracomment>
        <translation>it has %1 bytes, a JSD file at most %2</translation>
    </message>
    <message>
        <source>Nie mozna odczytac %1: %2.</source>
        <extracomment>%1 the JSD file, %2 why it could not be read</extracomment>
        <translation>Cannot read %1: %2.</translation>
    </message>
    <message>
        <source>ma %1 bajtow, a sam naglowek JSD ma %2</source>
        <extracomment>%1 the file&apos;s bytes, %2 the bytes of a JSD header</extracomment>
        <translation>it has %1 bytes, but a JSD header alone has %2</translation>
    </message>
    <message>
        <source>brak podpisu J2SD, to nie jest plik JSD</source>
        <translation>no J2SD signature, not a JSD file</translation>
    </message>
    <message>
        <source>liczby wpisow w naglowku nie zgadzaja sie (%1 i %2)</source>
        <extracomment>%1 and %2 the two counts of entries the header gives</extracomment>
        <translation>the header&apos;s entry counts differ (%1 and %2)</translation>
    </message>
    <message>
        <source>naglowek podaje %1 wpisow, a plik JSD miesci najwyzej %2</source>
        <extracomment>%1 the entries the header gives, %2 the most a JSD file holds</extracomment>
        <translation>the header gives %1 entries, but a JSD file holds at most %2</translation>
    </message>
    <message>
        <source>naglowek podaje %1 bajtow rekordow, a po naglowku jest %2</source>
        <extracomment>%1 the records&apos; bytes the header gives, %2 the bytes after the header</extracomment>
        <translation>the header gives %1 bytes of records, but %2 follow it</translation>
    </message>
    <message>
        <source>nieznane bajty 10-15 naglowka</source>
        <translation>unknown bytes 10-15 in the header</translation>
    </message>
    <message>
        <source>brak wzorcow w JSD/, z ktorymi mozna porownac rekordy</source>
        <translation>no templates in JSD/ to compare the records with</translation>
    </message>
    <message>
        <source>po %1 rekordach zostaje %2 bajtow, ktore nie naleza do zadnego</source>
        <extracomment>%1 the records read, %2 the bytes after them</extracomment>
        <translation>after %1 records, %2 bytes are left that belong to none</translation>
    </message>
    <message>
        <source>rekord %1 (offset %2) nie pasuje do zadnego wzorca</source>
        <extracomment>%1 the record&apos;s number, %2 its offset in the file</extracomment>
        <translation>record %1 (offset %2) matches no template</translation>
    </message>
    <message>
        <source>Wzorce typow %1 i %2 sa rowne, wzieto typ %1 w 1 rekordzie (pierwszy: rekord %3, offset %4).</source>
        <extracomment>%1 the type taken, %2 the types equal to it, %3 the record&apos;s number, %4 its offset in the file</extracomment>
        <translation>The templates of types %1 and %2 are equal; type %1 was taken in 1 record (first: record %3, offset %4).</translation>
    </message>
    <message>
        <source>Wzorce typow %1 i %2 sa rowne, wzieto typ %1 w %3 rekordach (pierwszy: rekord %4, offset %5).</source>
        <extracomment>%1 the type taken, %2 the types equal to it, %3 the records it was taken in, %4 the first of them, %5 its offset in the file</extracomment>
        <translation>The templates of types %1 and %2 are equal; type %1 was taken in %3 records (first: record %4, offset %5).</translation>
    </message>
    <message>
        <source>Zapisano liste %1: %2</source>
        <extracomment>%1 the list file, %2 its entries (&quot;3 entries&quot;)</extracomment>
        <translation>Wrote list %1: %2</translation>
    </message>
    <message>
        <source>Wczytano liste %1: %2</source>
        <extracomment>%1 the list file, %2 its entries (&quot;3 entries&quot;)</extracomment>
        <translation>Loaded list %1: %2</translation>
    </message>
    <message>
        <source>Wczytano %1: %2</source>
        <extracomment>%1 the JSD file, %2 its entries (&quot;3 entries&quot;)</extracomment>
        <translation>Loaded %1: %2</translation>
    </message>
    <message>
        <source>Lista jest pusta, a %1 zawiera rekordy. Zapisac pusty plik?</source>
        <extracomment>%1 the JSD file a build writes</extracomment>
        <translation>The list is empty, but %1 holds records. Write an empty file?</translation>
    </message>
    <message>
        <source>Nie wybrano typu pudla: najpierw kliknij typ na palecie.</source>
        <translation>No box type chosen: click a type on the palette first.</translation>
    </message>
</context>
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
    <name>ListCommand</name>
    <message>
        <source>Lista</source>
        <extracomment>an undo step: an edit of the build list</extracomment>
        <translation>List edit</translation>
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
    <name>OffsetsLine</name>
    <message>
        <source>obrazu X</source>
        <translation>image X</translation>
    </message>
    <message>
        <source>obrazu Y</source>
        <translation>image Y</translation>
    </message>
    <message>
        <source>cienia X</source>
        <translation>shadow X</translation>
    </message>
    <message>
        <source>cienia Y</source>
        <translation>shadow Y</translation>
    </message>
</context>
<context>
    <name>PictureMessages</name>
    <message>
        <source>1 bit</source>
        <translation>1 bit</translation>
    </message>
    <message>
        <source>%1 bity</source>
        <extracomment>%1 bits per plane, 2 to 4</extracomment>
        <translation>%1 bits</translation>
    </message>
    <message>
        <source>%1 bitow</source>
        <extracomment>%1 bits per plane, 5 or more</extracomment>
        <translation>%1 bits</translation>
    </message>
    <message>
        <source>%1 x %2, %3</source>
        <extracomment>%1 width, %2 height, %3 why that is too big</extracomment>
        <translation>%1 x %2, %3</translation>
    </message>
    <message>
        <source>brak pamieci</source>
        <translation>out of memory</translation>
    </message>
    <message>
        <source>ponad %1 MB</source>
        <extracomment>%1 the memory limit in megabytes</extracomment>
        <translation>over %1 MB</translation>
    </message>
    <message>
        <source>bok ponad %1</source>
        <extracomment>%1 the longest side a picture may have, in pixels</extracomment>
        <translation>a side over %1</translation>
    </message>
    <message>
        <source>ponad %1 bajtow w wierszu PCX</source>
        <extracomment>%1 the most bytes a PCX row may have</extracomment>
        <translation>over %1 bytes in a PCX row</translation>
    </message>
    <message>
        <source>ponad %1 punktow w %2</source>
        <extracomment>%1 the most pixels, %2 the file format (BMP, GIF, ...)</extracomment>
        <translation>over %1 pixels in %2</translation>
    </message>
    <message>
        <source>obrazek jest za duzy (%1)</source>
        <extracomment>%1 the size and why it is too big</extracomment>
        <translation>the picture is too big (%1)</translation>
    </message>
    <message>
        <source>dane koncza sie przedwczesnie</source>
        <translation>the data ends too early</translation>
    </message>
    <message>
        <source>plik jest uszkodzony (dane koncza sie przedwczesnie)</source>
        <translation>the file is damaged (the data ends too early)</translation>
    </message>
    <message>
        <source>plik jest uszkodzony</source>
        <translation>the file is damaged</translation>
    </message>
    <message>
        <source>nie mozna odczytac pliku: %1</source>
        <extracomment>%1 why the file could not be read</extracomment>
        <translation>cannot read the file: %1</translation>
    </message>
    <message>
        <source>nieznany format obrazka</source>
        <translation>unknown picture format</translation>
    </message>
    <message>
        <source>nieobslugiwany rodzaj PCX (%1 w 1 plaszczyznie)</source>
        <extracomment>%1 the bits per plane (&quot;8 bits&quot;)</extracomment>
        <translation>unsupported kind of PCX (%1 in 1 plane)</translation>
    </message>
    <message>
        <source>nieobslugiwany rodzaj PCX (%1 w %2 plaszczyznach)</source>
        <extracomment>%1 the bits per plane (&quot;8 bits&quot;), %2 the number of planes</extracomment>
        <translation>unsupported kind of PCX (%1 in %2 planes)</translation>
    </message>
    <message>
        <source>brak biblioteki SDL2_image do plikow PCX</source>
        <translation>no SDL2_image library for PCX files</translation>
    </message>
    <message>
        <source>brak biblioteki SDL2_image do plikow TGA</source>
        <translation>no SDL2_image library for TGA files</translation>
    </message>
    <message>
        <source>to nie jest plik</source>
        <translation>not a file</translation>
    </message>
    <message>
        <source>brak obrazka</source>
        <translation>no picture</translation>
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
<context>
    <name>StiMessages</name>
    <message>
        <source>Nie mozna wczytac pliku STI %1: %2.</source>
        <extracomment>%1 the file, %2 why it could not be read</extracomment>
        <translation>Cannot load STI file %1: %2.</translation>
    </message>
    <message>
        <source>brak podpisu STCI na poczatku</source>
        <translation>no STCI signature at the start</translation>
    </message>
    <message>
        <source>dane spakowane zlib nie sa obslugiwane</source>
        <translation>zlib-packed data is not supported</translation>
    </message>
    <message>
        <source>nieobslugiwany rodzaj STI (flagi 0x%1, %2 bitow na punkt)</source>
        <extracomment>%1 the header&apos;s flags in hexadecimal, %2 bits per pixel</extracomment>
        <translation>unsupported kind of STI (flags 0x%1, %2 bits per pixel)</translation>
    </message>
    <message>
        <source>paleta ma %1 kolorow zamiast 256</source>
        <extracomment>%1 the number of colours the header gives</extracomment>
        <translation>the palette has %1 colours instead of 256</translation>
    </message>
    <message>
        <source>brak podobrazow</source>
        <translation>no subimages</translation>
    </message>
    <message>
        <source>%1 wychodzi poza plik</source>
        <extracomment>%1 a part of the file: the header, the palette, subimage 3, ...</extracomment>
        <translation>%1 runs past the end of the file</translation>
    </message>
    <message>
        <source>naglowek</source>
        <translation>header</translation>
    </message>
    <message>
        <source>paleta</source>
        <translation>palette</translation>
    </message>
    <message>
        <source>spis podobrazow</source>
        <translation>subimage table</translation>
    </message>
    <message>
        <source>blok punktow</source>
        <translation>pixel block</translation>
    </message>
    <message>
        <source>blok danych aplikacji</source>
        <translation>application data block</translation>
    </message>
    <message>
        <source>podobraz %1</source>
        <extracomment>%1 the subimage&apos;s number</extracomment>
        <translation>subimage %1</translation>
    </message>
    <message>
        <source>dane aplikacji maja %1 bajtow zamiast 0 lub %2</source>
        <extracomment>%1 the bytes of application data, %2 the bytes it must have (16 per subimage)</extracomment>
        <translation>application data has %1 bytes instead of 0 or %2</translation>
    </message>
    <message>
        <source>maski kolorow inne niz 565</source>
        <translation>colour masks other than 565</translation>
    </message>
    <message>
        <source>plik ma ponad %1 MB</source>
        <extracomment>%1 the limit in megabytes</extracomment>
        <translation>the file is over %1 MB</translation>
    </message>
    <message>
        <source>podobraz %1 ma ponad %2 punktow</source>
        <extracomment>%1 the subimage&apos;s number, %2 the most pixels a subimage may have</extracomment>
        <translation>subimage %1 has over %2 pixels</translation>
    </message>
    <message>
        <source>podobraz %1 nie ma punktow</source>
        <extracomment>%1 the subimage&apos;s number</extracomment>
        <translation>subimage %1 has no pixels</translation>
    </message>
    <message>
        <source>podobraz %1, wiersz %2: przebiegi nie daja szerokosci %3</source>
        <extracomment>%1 the subimage&apos;s number, %2 its row, %3 its width</extracomment>
        <translation>subimage %1, row %2: the runs do not make width %3</translation>
    </message>
    <message>
        <source>podobraz %1, wiersz %2: brak konca wiersza</source>
        <extracomment>%1 the subimage&apos;s number, %2 its row</extracomment>
        <translation>subimage %1, row %2: no end of row</translation>
    </message>
    <message>
        <source>brak podobrazu %1</source>
        <extracomment>%1 the subimage&apos;s number</extracomment>
        <translation>no subimage %1</translation>
    </message>
    <message>
        <source>podobraz %1: brak pamieci</source>
        <extracomment>%1 the subimage&apos;s number</extracomment>
        <translation>subimage %1: out of memory</translation>
    </message>
    <message>
        <source>brak pamieci na caly plik</source>
        <translation>not enough memory for the whole file</translation>
    </message>
    <message>
        <source>pelny</source>
        <translation>full</translation>
    </message>
    <message>
        <source>animowany</source>
        <translation>animated</translation>
    </message>
    <message>
        <source>dynamiczny</source>
        <translation>dynamic</translation>
    </message>
    <message>
        <source>interaktywny</source>
        <translation>interactive</translation>
    </message>
    <message>
        <source>bez wysokosci</source>
        <translation>no height</translation>
    </message>
    <message>
        <source>teren Z</source>
        <translation>land Z</translation>
    </message>
    <message>
        <source>klatki maja %1 kolorow, STI miesci 255</source>
        <extracomment>%1 the number of colours in the frames</extracomment>
        <translation>the frames have %1 colours, an STI holds 255</translation>
    </message>
    <message>
        <source>brak klatek</source>
        <translation>no frames</translation>
    </message>
    <message>
        <source>%1 klatek, STI miesci 65535</source>
        <extracomment>%1 the number of frames</extracomment>
        <translation>%1 frames, an STI holds 65535</translation>
    </message>
    <message>
        <source>klatka %1: brak pamieci</source>
        <extracomment>%1 the frame&apos;s number</extracomment>
        <translation>frame %1: out of memory</translation>
    </message>
    <message>
        <source>podobrazy maja razem ponad %1 punktow</source>
        <extracomment>%1 the most pixels all subimages may have together</extracomment>
        <translation>the subimages have over %1 pixels in all</translation>
    </message>
    <message>
        <source>%1 klatek to nie wielokrotnosc %2 klatek na kierunek</source>
        <extracomment>%1 the number of frames, %2 frames per direction</extracomment>
        <translation>%1 frames is not a multiple of %2 frames per direction</translation>
    </message>
    <message>
        <source>%1 klatek na kierunek poza zakresem 1..255</source>
        <extracomment>%1 frames per direction asked for</extracomment>
        <translation>%1 frames per direction is outside 1..255</translation>
    </message>
    <message>
        <source>klatka %1 ma bok ponad 65535</source>
        <extracomment>%1 the frame&apos;s number</extracomment>
        <translation>frame %1 has a side over 65535</translation>
    </message>
    <message>
        <source>klatka %1: przesuniecie poza zakresem -32768..32767</source>
        <extracomment>%1 the frame&apos;s number</extracomment>
        <translation>frame %1: offset outside -32768..32767</translation>
    </message>
    <message>
        <source>klatka %1: dane aplikacji musza miec 16 bajtow</source>
        <extracomment>%1 the frame&apos;s number</extracomment>
        <translation>frame %1: application data must have 16 bytes</translation>
    </message>
    <message>
        <source>plik zmienil sie na dysku od wczytania</source>
        <translation>the file changed on disk since it was loaded</translation>
    </message>
    <message>
        <source>STI RGB nie ma przesuniec podobrazow</source>
        <translation>an RGB STI has no subimage offsets</translation>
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
    <name>tarvelin::BuildList</name>
    <message>
        <source>Total JSD = %1</source>
        <extracomment>The same in English. %1 the entries in the list, a space before the number</extracomment>
        <translation>Total JSD = %1</translation>
    </message>
</context>
<context>
    <name>tarvelin::EditHistory</name>
    <message>
        <source>Przesuniecie</source>
        <extracomment>an undo step: moves of a pair of bars</extracomment>
        <translation>Move</translation>
    </message>
    <message>
        <source>Przesuniecia</source>
        <extracomment>an undo step: offsets typed or pasted</extracomment>
        <translation>Offsets</translation>
    </message>
    <message>
        <source>Typ pudla</source>
        <extracomment>an undo step: a box type chosen on the palette</extracomment>
        <translation>Box type</translation>
    </message>
</context>
<context>
    <name>tarvelin::FrameSetDocument</name>
    <message>
        <source>Wczytanie ponowne</source>
        <extracomment>The undo step of Ctrl+R (Wczytaj ponownie)</extracomment>
        <translation>Reload</translation>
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
<context>
    <name>tarvelin::Workspace</name>
    <message>
        <source>Obraz X,Y = </source>
        <extracomment>The image&apos;s caption before its offsets; the blanks line it up with the shadow&apos;s</extracomment>
        <translation>Image    X,Y = </translation>
    </message>
    <message>
        <source>Cien   X,Y = </source>
        <extracomment>The shadow&apos;s caption before its offsets; the blanks line it up with the image&apos;s</extracomment>
        <translation>Shadow X,Y = </translation>
    </message>
</context>
</TS>
