<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="pl">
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
</TS>
