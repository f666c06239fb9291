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
    <name>tarvelin::FrameSetDocument</name>
    <message>
        <source>Wczytanie ponowne</source>
        <extracomment>The undo step of Ctrl+R (Wczytaj ponownie)</extracomment>
        <translation>Reload</translation>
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
