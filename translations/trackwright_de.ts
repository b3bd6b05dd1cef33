<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>AddTracksDialog</name>
    <message>
        <source>Add Tracks</source>
        <translation>Titel hinzufügen</translation>
    </message>
    <message>
        <source>Music folders</source>
        <translation>Musikordner</translation>
    </message>
    <message>
        <source>Select tracks or folders (a folder adds all its tracks, in the order a run gives them), then Add.</source>
        <translation>Wählen Sie Titel oder Ordner (ein Ordner fügt alle seine Titel hinzu, in der Reihenfolge eines Laufs), dann Hinzufügen.</translation>
    </message>
    <message>
        <source>&amp;Add</source>
        <translation>&amp;Hinzufügen</translation>
    </message>
</context>
<context>
    <name>Boxes</name>
    <message>
        <source>Confirm</source>
        <translation>Bestätigen</translation>
    </message>
    <message>
        <source>&amp;Yes</source>
        <translation>&amp;Ja</translation>
    </message>
    <message>
        <source>&amp;No</source>
        <translation>&amp;Nein</translation>
    </message>
    <message numerus="yes">
        <source>… and %n more lines under Show Details</source>
        <translation>
            <numerusform>… und %n weitere Zeile unter Details einblenden</numerusform>
            <numerusform>… und %n weitere Zeilen unter Details einblenden</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>ExtensionFilter</name>
    <message>
        <source>The extension &apos;%1&apos; holds a control character, which no file name on the player can.</source>
        <translation>Die Dateiendung „%1“ enthält ein Steuerzeichen, das kein Dateiname auf dem Player enthalten kann.</translation>
    </message>
    <message>
        <source>The extension &apos;%1&apos; starts with a blank, which no file extension on the player can: write it without, as %2.</source>
        <translation>Die Dateiendung „%1“ beginnt mit einem Leerzeichen, mit dem keine Dateiendung auf dem Player beginnen kann: Schreiben Sie sie ohne, als %2.</translation>
    </message>
    <message>
        <source>The extension &apos;%1&apos; ends with a blank, which no file name on the player can.</source>
        <translation>Die Dateiendung „%1“ endet mit einem Leerzeichen, mit dem kein Dateiname auf dem Player enden kann.</translation>
    </message>
    <message>
        <source>The extension &apos;%1&apos; can match no file: write it without the dot, as %2.</source>
        <translation>Die Dateiendung „%1“ passt zu keiner Datei: Schreiben Sie sie ohne den Punkt, als %2.</translation>
    </message>
    <message>
        <source>The extension &apos;%1&apos; holds &apos;%2&apos;, which no file extension on the player can: an extension is what follows the last dot of a name.</source>
        <translation>Die Dateiendung „%1“ enthält „%2“, was keine Dateiendung auf dem Player enthalten kann: Eine Dateiendung ist, was auf den letzten Punkt eines Namens folgt.</translation>
    </message>
</context>
<context>
    <name>HelpPanel</name>
    <message>
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
    <message>
        <source>Trackwright %1

1. Connect your player and start Trackwright (or copy it to the player&apos;s main drive and start it
   from there). It finds the player by itself: the Player list at the top shows it. With several
   players connected, choose yours there; Choose Folder... takes any folder that holds MUSIC.

2. A Sansa E200 series player must be set to its mass-storage (MSC) mode so that it shows up as a
   drive. Other players have not been tried.

3. Copy your tracks into folders inside the MUSIC folder of the main drive and, if you have one,
   of the SD card, before you make the playlists.

4. One playlist is made for every top-level folder inside MUSIC, and the tracks of its sub-folders
   are included in order. For example \MUSIC\Top Folder holding \MUSIC\Top Folder\Disk 1 and
   \MUSIC\Top Folder\Disk 2 gives one playlist, Top Folder.pla. Numbers in names are compared
   by value, so 9, 10 and 11 come in that order and not as 10, 11, 9.

5. With an SD card, tick Use SD Drive and select its drive in the list. Audio files other than MP3
   and WMA need their extensions (without the dot) in the Include File Extensions list.

6. Click Create Play Lists. The tracks taken are shown in the list on the left, the playlists
   created in the list on the right. If you also run Rockbox on the player, tick Also write
   Rockbox playlists: each playlist then gets a .m3u8 beside it, which Rockbox plays.

7. To change the order of a playlist&apos;s tracks, double-click its name in the right-hand list. An
   editor opens in which you drag tracks up or down (or move the selected one with Ctrl+Up and
   Ctrl+Down); OK saves the playlist.

8. When you are done, click Safely Remove Player before you unplug it: everything written is
   then on the player, which rebuilds its library once unplugged.

9. Trackwright comes without any guarantee; you use it at your own risk.

Click here to close this message.</source>
        <translation>Trackwright %1

1. Schließen Sie Ihren Player an und starten Sie Trackwright (oder kopieren Sie es auf das Hauptlaufwerk
   des Players und starten Sie es dort). Es findet den Player selbst: Die Player-Liste oben zeigt ihn.
   Sind mehrere Player angeschlossen, wählen Sie dort Ihren; „Ordner wählen …“ nimmt jeden Ordner, der
   MUSIC enthält.

2. Ein Player der Sansa-E200-Serie muss im Massenspeichermodus (MSC) sein, damit er als Laufwerk
   erscheint. Andere Player wurden nicht ausprobiert.

3. Kopieren Sie Ihre Titel in Ordner innerhalb des MUSIC-Ordners des Hauptlaufwerks und, falls
   vorhanden, der SD-Karte, bevor Sie die Wiedergabelisten erstellen.

4. Für jeden Ordner der obersten Ebene in MUSIC entsteht eine Wiedergabeliste, und die Titel seiner
   Unterordner kommen der Reihe nach hinzu. Zum Beispiel ergibt \MUSIC\Top Folder mit
   \MUSIC\Top Folder\Disk 1 und \MUSIC\Top Folder\Disk 2 eine Wiedergabeliste, Top Folder.pla. Zahlen
   in Namen werden nach ihrem Wert verglichen, also kommen 9, 10 und 11 in dieser Reihenfolge und nicht
   als 10, 11, 9.

5. Mit einer SD-Karte setzen Sie das Häkchen bei „SD-Karte verwenden“ und wählen ihr Laufwerk in der
   Liste. Andere Audiodateien als MP3 und WMA brauchen ihre Endung (ohne Punkt) in der Liste
   „Einbezogene Dateiendungen“.

6. Klicken Sie auf „Wiedergabelisten erstellen“. Die aufgenommenen Titel stehen in der linken Liste,
   die erstellten Wiedergabelisten in der rechten. Wenn Sie auf dem Player auch Rockbox verwenden,
   setzen Sie das Häkchen bei „Auch Rockbox-Wiedergabelisten schreiben“: Jede Wiedergabeliste bekommt
   dann eine .m3u8 daneben, die Rockbox abspielt.

7. Um die Reihenfolge der Titel einer Wiedergabeliste zu ändern, doppelklicken Sie auf ihren Namen in
   der rechten Liste. Es öffnet sich ein Editor, in dem Sie Titel nach oben oder unten ziehen (oder
   den gewählten mit Strg+Pfeil hoch und Strg+Pfeil runter verschieben); OK speichert die
   Wiedergabeliste.

8. Wenn Sie fertig sind, klicken Sie auf „Player sicher entfernen“, bevor Sie ihn abziehen: Dann ist
   alles Geschriebene auf dem Player, der seine Bibliothek nach dem Abziehen neu aufbaut.

9. Trackwright wird ohne jede Gewähr geliefert; Sie verwenden es auf eigenes Risiko.

Klicken Sie hier, um diese Meldung zu schließen.</translation>
    </message>
    <message>
        <source>More commands

- New Playlist... makes a playlist of your own: give it a name, then pick tracks or folders of the
  player with Add Tracks... in the editor; Remove (or the Delete key) takes the selected tracks out.
- Import Playlist... turns the M3U, M3U8, PLS or XSPF playlists of a music manager into playlists
  of the player, finding their tracks on it, and tells which it did not find.
- Playlists you made with New Playlist or by an import, or changed in the editor, are your own: when
  a run deletes its old playlists, yours are kept unless you also tick &quot;Also delete my own
  playlists&quot;, and a run asks before it replaces one of them.
- During a run, Create Play Lists reads Stop: it, or the Escape key, stops the run at its next folder,
  and nothing is written.
- Order tracks by their tags puts each folder&apos;s tracks in the order of their disc and track numbers,
  as read from the files; tracks without a number follow by name.
%1
The mouse wheel and the Page Up and Page Down keys scroll this text; a click or another key closes it.</source>
        <translation>Weitere Befehle

- Neue Wiedergabeliste... erstellt eine eigene Wiedergabeliste: Geben Sie ihr einen Namen und wählen
  Sie dann im Editor mit Titel hinzufügen... Titel oder Ordner des Players; Entfernen (oder die Taste
  Entf) nimmt die gewählten Titel heraus.
- Wiedergabeliste importieren... macht aus den M3U-, M3U8-, PLS- oder XSPF-Wiedergabelisten eines
  Musikprogramms Wiedergabelisten des Players, findet ihre Titel darauf und nennt die nicht gefundenen.
- Wiedergabelisten, die Sie mit Neue Wiedergabeliste oder durch einen Import erstellt oder im Editor
  geändert haben, sind Ihre eigenen: Wenn ein Lauf seine alten Wiedergabelisten löscht, bleiben Ihre
  erhalten, außer Sie setzen auch das Häkchen bei „Auch meine eigenen Wiedergabelisten löschen“, und ein
  Lauf fragt, bevor er eine von ihnen ersetzt.
- Während eines Laufs heißt Wiedergabelisten erstellen Anhalten: Es, oder die Escape-Taste, hält den
  Lauf beim nächsten Ordner an, und nichts wird geschrieben.
- Titel nach ihren Tags ordnen bringt die Titel jedes Ordners in die Reihenfolge ihrer CD- und
  Titelnummern, wie sie in den Dateien stehen; Titel ohne Nummer folgen nach Namen.
%1
Das Mausrad und die Tasten Bild auf und Bild ab blättern in diesem Text; ein Klick oder eine andere Taste
schließt ihn.</translation>
    </message>
    <message>
        <source>- Send Music... copies folders of music (an album, or an artist with albums below) into MUSIC on
  the player or its card, under names the player takes, and makes MP3s of what it cannot play;
  folders dropped on the window do the same. Then it makes the playlists.
</source>
        <translation>- Musik senden... kopiert Ordner mit Musik (ein Album oder einen Interpreten mit Alben darunter) nach
  MUSIC auf dem Player oder seiner Karte, unter Namen, die der Player annimmt, und macht MP3s aus dem,
  was er nicht abspielen kann; auf das Fenster gezogene Ordner ebenso. Danach erstellt es die
  Wiedergabelisten.
</translation>
    </message>
    <message>
        <source>- Sending music: Trackwright does not copy music to the player. Copy your folders into MUSIC with
  your file manager first, then make the playlists.
</source>
        <translation>- Musik senden: Trackwright kopiert keine Musik auf den Player. Kopieren Sie Ihre Ordner zuerst mit
  Ihrer Dateiverwaltung in MUSIC und erstellen Sie dann die Wiedergabelisten.
</translation>
    </message>
</context>
<context>
    <name>MusicSend</name>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>%1: more than %2 levels of folders</source>
        <translation>%1: mehr als %2 Ebenen von Ordnern</translation>
    </message>
    <message>
        <source>%1: no regular file</source>
        <translation>%1: keine gewöhnliche Datei</translation>
    </message>
    <message>
        <source>no audio that can be decoded (%1)</source>
        <translation>kein Ton, der sich dekodieren lässt (%1)</translation>
    </message>
    <message>
        <source>converting needs the converter module, which is not installed</source>
        <translation>das Umwandeln braucht das Umwandlungsmodul, das nicht installiert ist</translation>
    </message>
    <message>
        <source>%1: cannot make the folder %2</source>
        <translation>%1: der Ordner %2 lässt sich nicht anlegen</translation>
    </message>
    <message>
        <source>no regular file</source>
        <translation>keine gewöhnliche Datei</translation>
    </message>
    <message>
        <source>%1: a link to a folder above it</source>
        <translation>%1: ein Verweis auf einen Ordner darüber</translation>
    </message>
    <message>
        <source>%1: it is on the player already</source>
        <translation>%1: liegt schon auf dem Player</translation>
    </message>
    <message>
        <source>%1: the player&apos;s own folder, not sent onto itself</source>
        <translation>%1: der Ordner des Players selbst, nicht auf ihn selbst gesendet</translation>
    </message>
</context>
<context>
    <name>MusicTreeModel</name>
    <message>
        <source>Player: %1</source>
        <translation>Player: %1</translation>
    </message>
    <message>
        <source>SD card: %1</source>
        <translation>SD-Karte: %1</translation>
    </message>
</context>
<context>
    <name>PlayerFolders</name>
    <message>
        <source>The music folder %1 is a link to a folder that is not on the player</source>
        <translation>Der Musikordner %1 ist ein Verweis auf einen Ordner, der nicht auf dem Player liegt</translation>
    </message>
    <message>
        <source>The playlists folder %1 is a link to a folder that is not on the player</source>
        <translation>Der Wiedergabelisten-Ordner %1 ist ein Verweis auf einen Ordner, der nicht auf dem Player liegt</translation>
    </message>
    <message>
        <source>A playlist needs a name.</source>
        <translation>Eine Wiedergabeliste braucht einen Namen.</translation>
    </message>
    <message>
        <source>A name on the player may not hold any of \ / : * ? &quot; &lt; &gt; | nor a control character.</source>
        <translation>Ein Name auf dem Player darf keines der Zeichen \ / : * ? &quot; &lt; &gt; | und kein Steuerzeichen enthalten.</translation>
    </message>
    <message>
        <source>A name on the player may not end with a dot or a blank.</source>
        <translation>Ein Name auf dem Player darf nicht mit einem Punkt oder Leerzeichen enden.</translation>
    </message>
    <message>
        <source>%1 is the name of a device on the player&apos;s file system.</source>
        <translation>%1 ist im Dateisystem des Players der Name eines Geräts.</translation>
    </message>
    <message>
        <source>The name is too long for the player: at most 250 characters.</source>
        <translation>Der Name ist zu lang für den Player: höchstens 250 Zeichen.</translation>
    </message>
</context>
<context>
    <name>PlaylistFormats</name>
    <message>
        <source>it holds more than %1 entries</source>
        <translation>sie enthält mehr als %1 Einträge</translation>
    </message>
    <message>
        <source>Playlists (%1)</source>
        <translation>Wiedergabelisten (%1)</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>Alle Dateien (*)</translation>
    </message>
    <message>
        <source>it is no M3U, M3U8, PLS or XSPF playlist</source>
        <translation>sie ist keine M3U-, M3U8-, PLS- oder XSPF-Wiedergabeliste</translation>
    </message>
    <message>
        <source>it holds a document type declaration, which is not read</source>
        <translation>sie enthält eine Dokumenttyp-Deklaration, die nicht gelesen wird</translation>
    </message>
    <message>
        <source>it is not well-formed XML: %1 (line %2)</source>
        <translation>sie ist kein wohlgeformtes XML: %1 (Zeile %2)</translation>
    </message>
    <message>
        <source>it is empty</source>
        <translation>sie ist leer</translation>
    </message>
    <message>
        <source>it holds binary data: it is no playlist</source>
        <translation>sie enthält binäre Daten: Sie ist keine Wiedergabeliste</translation>
    </message>
    <message>
        <source>an element of it holds more than %1 attributes</source>
        <translation>ein Element darin hat mehr als %1 Attribute</translation>
    </message>
    <message>
        <source>its elements are nested more than %1 deep</source>
        <translation>ihre Elemente sind mehr als %1 Ebenen tief verschachtelt</translation>
    </message>
</context>
<context>
    <name>PlaylistImport</name>
    <message>
        <source>Would import %1 (%2 of %3 tracks)</source>
        <translation>Würde %1 importieren (%2 von %3 Titeln)</translation>
    </message>
    <message>
        <source>Imported %1 (%2 of %3 tracks)</source>
        <translation>%1 importiert (%2 von %3 Titeln)</translation>
    </message>
    <message>
        <source>%1 already holds these tracks (%2 of %3 tracks)</source>
        <translation>%1 enthält diese Titel bereits (%2 von %3 Titeln)</translation>
    </message>
    <message>
        <source>%1 was kept as it was: it is not over-written</source>
        <translation>%1 bleibt, wie sie war: Sie wird nicht überschrieben</translation>
    </message>
    <message>
        <source>%1 was not imported: none of its %2 tracks is on the player</source>
        <translation>%1 wurde nicht importiert: Keiner ihrer %2 Titel ist auf dem Player</translation>
    </message>
    <message>
        <source>%1 was not imported: %2</source>
        <translation>%1 wurde nicht importiert: %2</translation>
    </message>
    <message>
        <source>not a file on a disk: %1</source>
        <translation>keine Datei auf einem Datenträger: %1</translation>
    </message>
    <message>
        <source>%1 found as %2</source>
        <translation>%1 gefunden als %2</translation>
    </message>
    <message>
        <source>not found: %1</source>
        <translation>nicht gefunden: %1</translation>
    </message>
    <message>
        <source>The SD card&apos;s music folder could not be entered (%1): only the player&apos;s tracks are found.</source>
        <translation>Der Musikordner der SD-Karte ließ sich nicht öffnen (%1): Nur die Titel des Players werden gefunden.</translation>
    </message>
    <message>
        <source>The Rockbox playlist %1 was not written: %2</source>
        <translation>Die Rockbox-Wiedergabeliste %1 wurde nicht geschrieben: %2</translation>
    </message>
    <message>
        <source>Would import %1 (%2 of %3 tracks, %4 of them guessed by the name alone)</source>
        <translation>Würde %1 importieren (%2 von %3 Titeln, %4 davon nur nach dem Namen geraten)</translation>
    </message>
    <message>
        <source>Imported %1 (%2 of %3 tracks, %4 of them guessed by the name alone)</source>
        <translation>%1 importiert (%2 von %3 Titeln, %4 davon nur nach dem Namen geraten)</translation>
    </message>
    <message>
        <source>guessed: %1 taken for %2, whose folders it does not name</source>
        <translation>geraten: %1 als %2 genommen, dessen Ordner er nicht nennt</translation>
    </message>
    <message>
        <source>ambiguous: %1 (%2)</source>
        <translation>mehrdeutig: %1 (%2)</translation>
    </message>
    <message>
        <source> or </source>
        <translation> oder </translation>
    </message>
    <message>
        <source>left out: %1 (its number is out of range)</source>
        <translation>ausgelassen: %1 (seine Nummer liegt außerhalb des Bereichs)</translation>
    </message>
    <message>
        <source>left out: %1 (longer than any path: over %2 characters)</source>
        <translation>ausgelassen: %1 (länger als jeder Pfad: über %2 Zeichen)</translation>
    </message>
</context>
<context>
    <name>PlaylistListView</name>
    <message>
        <source>Playlist lines</source>
        <translation>Zeilen der Wiedergabeliste</translation>
    </message>
    <message>
        <source>Drag a track, or press Ctrl+Up or Ctrl+Down, to move it; press Delete to remove the selected tracks.</source>
        <translation>Ziehen Sie einen Titel oder drücken Sie Strg+Auf oder Strg+Ab, um ihn zu verschieben; Entf entfernt die gewählten Titel.</translation>
    </message>
</context>
<context>
    <name>PlaylistRun</name>
    <message>
        <source>None of the file extensions can match a file, so no playlist was written. Write each extension without its dot or blanks, for example mp3 and wma.</source>
        <translation>Keine der Dateiendungen kann zu einer Datei passen, daher wurde keine Wiedergabeliste geschrieben. Geben Sie jede Endung ohne Punkt und Leerzeichen an, zum Beispiel mp3 und wma.</translation>
    </message>
    <message>
        <source>Cannot open the SD card&apos;s music folder %1: %2</source>
        <translation>Der Musikordner %1 der SD-Karte lässt sich nicht öffnen: %2</translation>
    </message>
    <message>
        <source>Old Playlists are present.  Delete them?</source>
        <translation>Es sind alte Wiedergabelisten vorhanden.  Sollen sie gelöscht werden?</translation>
    </message>
    <message>
        <source>More than %1 levels of folders</source>
        <translation>Mehr als %1 Ordnerebenen</translation>
    </message>
    <message>
        <source>%1 is left out: %2, whose name differs only in case, is used</source>
        <translation>%1 wird ausgelassen: %2, dessen Name sich nur in der Groß- und Kleinschreibung unterscheidet, wird verwendet</translation>
    </message>
    <message>
        <source>%1 is a link to a folder that is not on the player</source>
        <translation>%1 ist ein Verweis auf einen Ordner, der nicht auf dem Player liegt</translation>
    </message>
    <message>
        <source>%1 is a link to a file that is not on the player</source>
        <translation>%1 ist ein Verweis auf eine Datei, die nicht auf dem Player liegt</translation>
    </message>
    <message>
        <source>The Rockbox playlist %1 was not written: %2</source>
        <translation>Die Rockbox-Wiedergabeliste %1 wurde nicht geschrieben: %2</translation>
    </message>
    <message>
        <source>Rockbox will not find %1: its path is longer than the %2 bytes Rockbox takes</source>
        <translation>Rockbox wird %1 nicht finden: Der Pfad ist länger als die %2 Bytes, die Rockbox aufnimmt</translation>
    </message>
    <message>
        <source>The cache of tags could not be written: %1</source>
        <translation>Der Zwischenspeicher der Tags konnte nicht geschrieben werden: %1</translation>
    </message>
    <message>
        <source>The tags cannot be read: this installation lacks its tag module. The tracks are ordered by their names.</source>
        <translation>Die Tags können nicht gelesen werden: Dieser Installation fehlt ihr Tag-Modul. Die Titel werden nach ihren Namen geordnet.</translation>
    </message>
    <message>
        <source>Which playlists are your own could not be read from %1 (%2): every old playlist is taken as your own</source>
        <translation>Welche Wiedergabelisten Ihre eigenen sind, konnte nicht aus %1 gelesen werden (%2): Jede alte Wiedergabeliste gilt als Ihre eigene</translation>
    </message>
    <message>
        <source>The record of your own playlists %1 was not written: %2</source>
        <translation>Die Aufzeichnung Ihrer eigenen Wiedergabelisten %1 wurde nicht geschrieben: %2</translation>
    </message>
    <message>
        <source>%1 is a link to no file (a device, a FIFO or nothing at all)</source>
        <translation>%1 ist ein Verweis auf keine Datei (ein Gerät, ein FIFO oder gar nichts)</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>it holds no audio</source>
        <translation>sie enthält keinen Ton</translation>
    </message>
    <message>
        <source>the new MP3 cannot be read back</source>
        <translation>die neue MP3 lässt sich nicht zurücklesen</translation>
    </message>
    <message>
        <source>its tag cannot be written</source>
        <translation>ihr Tag lässt sich nicht schreiben</translation>
    </message>
    <message>
        <source>no MP3 encoder (LAME) in FFmpeg&apos;s libraries</source>
        <translation>kein MP3-Encoder (LAME) in den Bibliotheken von FFmpeg</translation>
    </message>
    <message>
        <source>no decoder for its audio</source>
        <translation>kein Decoder für ihren Ton</translation>
    </message>
    <message>
        <source>stopped</source>
        <translation>angehalten</translation>
    </message>
</context>
<context>
    <name>RunReport</name>
    <message>
        <source>Reading tags: %1 (%2 of %3), tracks so far: %4</source>
        <translation>Lese Tags: %1 (%2 von %3), bisher aufgenommene Titel: %4</translation>
    </message>
    <message>
        <source>Reading %1 (%2 of %3), tracks so far: %4</source>
        <translation>Lese %1 (%2 von %3), bisher aufgenommene Titel: %4</translation>
    </message>
    <message>
        <source>Playlist %1 is present. Do you want to over-write it?</source>
        <translation>Die Wiedergabeliste %1 ist vorhanden. Möchten Sie sie überschreiben?</translation>
    </message>
    <message>
        <source>Playlists written: %1, unchanged: %2, kept: %3, deleted: %4; tracks taken: %5; folders not read: %6</source>
        <translation>Wiedergabelisten geschrieben: %1, unverändert: %2, behalten: %3, gelöscht: %4; aufgenommene Titel: %5; nicht gelesene Ordner: %6</translation>
    </message>
    <message>
        <source>; without a track number: %1</source>
        <translation>; ohne Titelnummer: %1</translation>
    </message>
    <message>
        <source>Error changing to \music folder: %1</source>
        <translation>Fehler beim Wechsel in den Ordner \music: %1</translation>
    </message>
    <message>
        <source>Error creating playlist file %1: %2</source>
        <translation>Fehler beim Anlegen der Wiedergabeliste %1: %2</translation>
    </message>
    <message>
        <source>Error writing playlist file %1: %2</source>
        <translation>Fehler beim Schreiben der Wiedergabeliste %1: %2</translation>
    </message>
    <message>
        <source>%1 is mounted read-only: no playlist can be written</source>
        <translation>%1 ist schreibgeschützt eingehängt: Es kann keine Wiedergabeliste geschrieben werden</translation>
    </message>
    <message>
        <source>Another run is writing playlists in %1. This one ends without writing; try again once it is done.</source>
        <translation>Ein anderer Lauf schreibt gerade Wiedergabelisten in %1. Dieser endet, ohne etwas zu schreiben; versuchen Sie es erneut, sobald der andere fertig ist.</translation>
    </message>
    <message>
        <source>Cannot lock %1: %2. Nothing was written.</source>
        <translation>%1 lässt sich nicht sperren: %2. Es wurde nichts geschrieben.</translation>
    </message>
    <message>
        <source>; in no playlist, being directly in the music folder: %1</source>
        <translation>; in keiner Wiedergabeliste, da direkt im Musikordner: %1</translation>
    </message>
    <message>
        <source>; playlists holding no track: %1</source>
        <translation>; Wiedergabelisten ohne Titel: %1</translation>
    </message>
    <message>
        <source>Playlist %1 is present. It is your own playlist, made or changed by hand. Do you want to over-write it?</source>
        <translation>Die Wiedergabeliste %1 ist vorhanden. Sie ist Ihre eigene, von Hand gemacht oder geändert. Möchten Sie sie überschreiben?</translation>
    </message>
    <message>
        <source>Your own playlists, made or changed by hand, are kept unless you also choose to delete them:</source>
        <translation>Ihre eigenen Wiedergabelisten, von Hand gemacht oder geändert, bleiben erhalten, außer Sie wählen, auch sie zu löschen:</translation>
    </message>
    <message>
        <source>Nothing was written.</source>
        <translation>Es wurde nichts geschrieben.</translation>
    </message>
    <message>
        <source>Nothing was written: %1</source>
        <translation>Es wurde nichts geschrieben: %1</translation>
    </message>
    <message>
        <source>; playlists not written: %1</source>
        <translation>; nicht geschriebene Wiedergabelisten: %1</translation>
    </message>
    <message>
        <source>These playlists were not written, as the run stopped at the one that failed; an old playlist of the same name stays as it was:</source>
        <translation>Diese Wiedergabelisten wurden nicht geschrieben, da der Lauf bei der fehlgeschlagenen anhielt; eine alte Wiedergabeliste gleichen Namens bleibt, wie sie war:</translation>
    </message>
    <message>
        <source>These old playlists were not deleted, as the run stopped at a playlist that failed:</source>
        <translation>Diese alten Wiedergabelisten wurden nicht gelöscht, da der Lauf bei einer fehlgeschlagenen Wiedergabeliste anhielt:</translation>
    </message>
    <message>
        <source>%1 was put back as it was: the last change to it was cut off before it was in place</source>
        <translation>%1 wurde wiederhergestellt, wie sie war: Die letzte Änderung daran wurde abgebrochen, bevor sie an ihrem Platz war</translation>
    </message>
    <message>
        <source>The playlists folder %1 cannot be written: %2. Nothing was written.</source>
        <translation>In den Ordner der Wiedergabelisten %1 kann nicht geschrieben werden: %2. Es wurde nichts geschrieben.</translation>
    </message>
</context>
<context>
    <name>SafeRemoval</name>
    <message>
        <source>The disk service could not list the disks: %1</source>
        <translation>Der Datenträgerdienst konnte die Datenträger nicht auflisten: %1</translation>
    </message>
    <message>
        <source>%1 is not a volume of the disk service (a folder, not a mounted drive); nothing was unmounted.</source>
        <translation>%1 ist kein Datenträger des Datenträgerdienstes (ein Ordner, kein eingehängtes Laufwerk); es wurde nichts ausgehängt.</translation>
    </message>
    <message>
        <source>%1 is on a system disk, not a removable player; nothing was unmounted.</source>
        <translation>%1 liegt auf einem Systemdatenträger, nicht auf einem entfernbaren Player; es wurde nichts ausgehängt.</translation>
    </message>
    <message>
        <source>Player removed safely: you can unplug it</source>
        <translation>Player sicher entfernt: Sie können ihn jetzt abziehen</translation>
    </message>
    <message>
        <source>Player unmounted (it could not be powered off: %1): you can unplug it</source>
        <translation>Player ausgehängt (ausschalten ließ er sich nicht: %1): Sie können ihn jetzt abziehen</translation>
    </message>
    <message>
        <source>A program still uses %1: a terminal or file manager open in it? Close it, then try again.</source>
        <translation>Ein Programm verwendet %1 noch: Ist dort ein Terminal oder Dateimanager geöffnet? Schließen Sie es und versuchen Sie es erneut.</translation>
    </message>
    <message>
        <source>The player could not be removed: %1</source>
        <translation>Der Player konnte nicht entfernt werden: %1</translation>
    </message>
    <message>
        <source>There is no disk service (UDisks2) here: unmount the player with your system&apos;s own tools before you unplug it.</source>
        <translation>Hier läuft kein Datenträgerdienst (UDisks2): Hängen Sie den Player mit den Werkzeugen Ihres Systems aus, bevor Sie ihn abziehen.</translation>
    </message>
    <message>
        <source>its drive offers no power-off</source>
        <translation>sein Laufwerk bietet kein Ausschalten an</translation>
    </message>
    <message>
        <source>%1 is not mounted: there is nothing to remove</source>
        <translation>%1 ist nicht eingehängt: es gibt nichts zu entfernen</translation>
    </message>
    <message>
        <source>The disk service could not unmount %1: the player is still mounted there, and it was not powered off.</source>
        <translation>Der Datenträgerdienst konnte %1 nicht aushängen: der Player ist dort noch eingehängt und wurde nicht ausgeschaltet.</translation>
    </message>
    <message>
        <source>Unmounting %1…</source>
        <translation>%1 wird ausgehängt…</translation>
    </message>
    <message>
        <source>The player is still mounted at %1, where the disk service does not unmount it: unmount it there, then try again. It was not powered off.</source>
        <translation>Der Player ist noch unter %1 eingehängt, wo der Datenträgerdienst ihn nicht aushängt: hängen Sie ihn dort aus und versuchen Sie es erneut. Er wurde nicht ausgeschaltet.</translation>
    </message>
    <message>
        <source>Powering the player off…</source>
        <translation>Der Player wird ausgeschaltet…</translation>
    </message>
    <message>
        <source>The player was unmounted but could not be powered off: %1</source>
        <translation>Der Player wurde ausgehängt, konnte aber nicht ausgeschaltet werden: %1</translation>
    </message>
    <message>
        <source>The disk service stopped while the player was being removed; nothing more was done.</source>
        <translation>Der Datenträgerdienst wurde beendet, während der Player entfernt wurde; es wurde nichts weiter getan.</translation>
    </message>
    <message>
        <source>Another file system is mounted inside %1, at %2: unmount it there, then try again. Nothing was powered off.</source>
        <translation>In %1 ist ein anderes Dateisystem eingehängt, unter %2: Hängen Sie es dort aus und versuchen Sie es dann erneut. Es wurde nichts ausgeschaltet.</translation>
    </message>
</context>
<context>
    <name>TfrmEditPlayList</name>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Error opening file %1</source>
        <translation>Fehler beim Öffnen der Datei %1</translation>
    </message>
    <message>
        <source>You may not move header elements in a playlist.</source>
        <translation>Die Kopfzeilen einer Wiedergabeliste dürfen nicht verschoben werden.</translation>
    </message>
    <message>
        <source>You may not move playlist details to the header area.</source>
        <translation>Einträge der Wiedergabeliste dürfen nicht in den Kopfbereich verschoben werden.</translation>
    </message>
    <message>
        <source>Do you want to save playlist %1?</source>
        <translation>Möchten Sie die Wiedergabeliste %1 speichern?</translation>
    </message>
    <message>
        <source>Error creating playlist file %1: %2</source>
        <translation>Fehler beim Anlegen der Wiedergabeliste %1: %2</translation>
    </message>
    <message>
        <source>Playlist %1 was changed since it was opened. Replace it with your order?</source>
        <translation>Die Wiedergabeliste %1 wurde geändert, seit sie geöffnet wurde. Durch Ihre Reihenfolge ersetzen?</translation>
    </message>
    <message>
        <source>&amp;Add Tracks…</source>
        <translation>Titel &amp;hinzufügen…</translation>
    </message>
    <message>
        <source>&amp;Remove</source>
        <translation>&amp;Entfernen</translation>
    </message>
    <message>
        <source>You may not remove header elements of a playlist.</source>
        <translation>Sie dürfen Kopfzeilen einer Wiedergabeliste nicht entfernen.</translation>
    </message>
    <message>
        <source>The player&apos;s music folder cannot be read: %1</source>
        <translation>Der Musikordner des Players lässt sich nicht lesen: %1</translation>
    </message>
</context>
<context>
    <name>TfrmPlayList</name>
    <message>
        <source>Select the drive letter for your SD drive, if any, then click on Create Play Lists.</source>
        <translation>Wählen Sie gegebenenfalls das Laufwerk Ihrer SD-Karte und klicken Sie dann auf „Wiedergabelisten erstellen“.</translation>
    </message>
    <message>
        <source>&amp;Create Play Lists</source>
        <translation>Wiedergabelisten &amp;erstellen</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>Safely Re&amp;move Player</source>
        <translation>Player sicher ent&amp;fernen</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <source>&amp;Player:</source>
        <translation>&amp;Player:</translation>
    </message>
    <message>
        <source>No player chosen</source>
        <translation>Kein Player gewählt</translation>
    </message>
    <message>
        <source>Choose F&amp;older…</source>
        <translation>&amp;Ordner wählen …</translation>
    </message>
    <message>
        <source>SD card</source>
        <translation>SD-Karte</translation>
    </message>
    <message>
        <source>&amp;Use SD Drive</source>
        <translation>SD-Karte &amp;verwenden</translation>
    </message>
    <message>
        <source>Also write &amp;Rockbox playlists (.m3u8)</source>
        <translation>Auch &amp;Rockbox-Wiedergabelisten (.m3u8) schreiben</translation>
    </message>
    <message>
        <source>Rockbox, the open-source firmware, plays .m3u8 playlists, not .pla ones.</source>
        <translation>Rockbox, die quelloffene Firmware, spielt .m3u8-Wiedergabelisten ab, keine .pla-Listen.</translation>
    </message>
    <message>
        <source>Include File Extensions</source>
        <translation>Einbezogene Dateiendungen</translation>
    </message>
    <message>
        <source>Include File Extensions:</source>
        <translation>Einbezogene Dateiendungen:</translation>
    </message>
    <message>
        <source>Tracks Included:</source>
        <translation>Aufgenommene Titel:</translation>
    </message>
    <message>
        <source>Playlists created:</source>
        <translation>Erstellte Wiedergabelisten:</translation>
    </message>
    <message>
        <source>Tracks Included</source>
        <translation>Aufgenommene Titel</translation>
    </message>
    <message>
        <source>Playlists created</source>
        <translation>Erstellte Wiedergabelisten</translation>
    </message>
    <message>
        <source>Double-click a playlist to reorder its tracks.</source>
        <translation>Doppelklicken Sie auf eine Wiedergabeliste, um ihre Titel neu anzuordnen.</translation>
    </message>
    <message>
        <source>Unmounts the player so that everything written is on it, then powers it off: unplug it then.</source>
        <translation>Hängt den Player aus, damit alles Geschriebene auf ihm liegt, und schaltet ihn dann aus: Ziehen Sie ihn danach ab.</translation>
    </message>
    <message>
        <source>File Extensions</source>
        <translation>Dateiendungen</translation>
    </message>
    <message>
        <source>Player: %1</source>
        <translation>Player: %1</translation>
    </message>
    <message>
        <source>Several players are connected: choose yours in the Player list above.</source>
        <translation>Mehrere Player sind angeschlossen: Wählen Sie Ihren oben in der Player-Liste.</translation>
    </message>
    <message>
        <source>A SanDisk player is connected in its MTP mode, which shows no drive: switch its USB mode to MSC (Settings, USB Mode on the player) and plug it in again.</source>
        <translation>Ein SanDisk-Player ist im MTP-Modus angeschlossen, der kein Laufwerk zeigt: Stellen Sie seinen USB-Modus auf MSC (am Player unter Einstellungen, USB-Modus) und schließen Sie ihn erneut an.</translation>
    </message>
    <message>
        <source>No player found. Connect your player with its USB cable in MSC (USB drive) mode and wait until it shows up here, or click Choose Folder… to pick its folder.</source>
        <translation>Kein Player gefunden. Schließen Sie Ihren Player per USB-Kabel im MSC-Modus (USB-Laufwerk) an und warten Sie, bis er hier erscheint, oder klicken Sie auf „Ordner wählen …“, um seinen Ordner auszuwählen.</translation>
    </message>
    <message>
        <source>No player in use</source>
        <translation>Kein Player in Gebrauch</translation>
    </message>
    <message>
        <source>Choose the Player&apos;s Folder</source>
        <translation>Ordner des Players wählen</translation>
    </message>
    <message>
        <source>Removing the player…</source>
        <translation>Player wird entfernt …</translation>
    </message>
    <message>
        <source>No SD card found</source>
        <translation>Keine SD-Karte gefunden</translation>
    </message>
    <message>
        <source>The settings file %1 cannot be read (%2): it is left as it is, and this session&apos;s settings will not be saved.</source>
        <translation>Die Einstellungsdatei %1 kann nicht gelesen werden (%2): Sie bleibt, wie sie ist, und die Einstellungen dieser Sitzung werden nicht gespeichert.</translation>
    </message>
    <message>
        <source>A run is writing playlists. Stop it and exit?</source>
        <translation>Ein Durchlauf schreibt gerade Wiedergabelisten. Anhalten und beenden?</translation>
    </message>
    <message>
        <source>%1 holds no MUSIC folder: choose the player&apos;s own folder.</source>
        <translation>%1 enthält keinen MUSIC-Ordner: Wählen Sie den Ordner des Players selbst.</translation>
    </message>
    <message>
        <source>Use SD Drive is ticked, but no SD card is selected.</source>
        <translation>„SD-Karte verwenden“ ist angekreuzt, aber keine SD-Karte ist ausgewählt.</translation>
    </message>
    <message>
        <source>Stopped: nothing was written.</source>
        <translation>Angehalten: Es wurde nichts geschrieben.</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Anhalten</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>These old playlists could not be deleted:</source>
        <translation>Diese alten Wiedergabelisten konnten nicht gelöscht werden:</translation>
    </message>
    <message>
        <source>Edit %1</source>
        <translation>%1 bearbeiten</translation>
    </message>
    <message>
        <source>%1 holds no MUSIC folder yet</source>
        <translation>%1 enthält noch keinen Ordner MUSIC</translation>
    </message>
    <message>
        <source>Order tracks by their &amp;tags (disc and track number)</source>
        <translation>Titel nach ihren &amp;Tags ordnen (CD- und Titelnummer)</translation>
    </message>
    <message>
        <source>Within each folder, tracks with a track number come first, by disc and number; the others follow by name.</source>
        <translation>In jedem Ordner kommen zuerst die Titel mit Titelnummer, nach CD und Nummer; die anderen folgen nach Namen.</translation>
    </message>
    <message>
        <source>&amp;Import Playlist…</source>
        <translation>Wiedergabeliste &amp;importieren…</translation>
    </message>
    <message>
        <source>&amp;New Playlist…</source>
        <translation>&amp;Neue Wiedergabeliste…</translation>
    </message>
    <message>
        <source>Makes playlists of the player from M3U, PLS or XSPF playlists of a music manager, finding their tracks on the player.</source>
        <translation>Macht aus M3U-, PLS- oder XSPF-Wiedergabelisten eines Musikprogramms Wiedergabelisten des Players und sucht deren Titel auf dem Player.</translation>
    </message>
    <message>
        <source>Makes a playlist of your own from the tracks on the player.</source>
        <translation>Stellt aus den Titeln auf dem Player eine eigene Wiedergabeliste zusammen.</translation>
    </message>
    <message>
        <source>Import Playlists</source>
        <translation>Wiedergabelisten importieren</translation>
    </message>
    <message numerus="yes">
        <source>
… and %n more</source>
        <translation>
            <numerusform>
… und %n weiterer</numerusform>
            <numerusform>
… und %n weitere</numerusform>
        </translation>
    </message>
    <message>
        <source>New Playlist</source>
        <translation>Neue Wiedergabeliste</translation>
    </message>
    <message>
        <source>Name of the new playlist:</source>
        <translation>Name der neuen Wiedergabeliste:</translation>
    </message>
    <message>
        <source>%1 cannot be a playlist&apos;s name on the player: %2</source>
        <translation>%1 kann auf dem Player nicht der Name einer Wiedergabeliste sein: %2</translation>
    </message>
    <message>
        <source>Stops the run at its next folder (Escape): nothing is written.</source>
        <translation>Hält den Lauf beim nächsten Ordner an (Esc): Es wird nichts geschrieben.</translation>
    </message>
    <message>
        <source>The playlists were made. To make them again, start Trackwright again.</source>
        <translation>Die Wiedergabelisten wurden erstellt. Um sie erneut zu erstellen, starten Sie Trackwright neu.</translation>
    </message>
    <message>
        <source>An import is writing playlists. Stop it and exit?</source>
        <translation>Ein Import schreibt gerade Wiedergabelisten. Anhalten und beenden?</translation>
    </message>
    <message>
        <source>Importing %1…</source>
        <translation>%1 wird importiert…</translation>
    </message>
    <message>
        <source>Importing %1 files…</source>
        <translation>%1 Dateien werden importiert…</translation>
    </message>
    <message>
        <source>&amp;Send Music…</source>
        <translation>Musik &amp;senden…</translation>
    </message>
    <message>
        <source>Copies folders of music to the player, converting what it cannot play to MP3, then makes the playlists. Folders dropped on the window do the same.</source>
        <translation>Kopiert Ordner mit Musik auf den Player, wandelt, was er nicht abspielen kann, in MP3 um und erstellt dann die Wiedergabelisten. Auf das Fenster gezogene Ordner bewirken dasselbe.</translation>
    </message>
    <message>
        <source>Music is being sent to the player. Stop and exit?</source>
        <translation>Gerade wird Musik auf den Player gebracht. Anhalten und beenden?</translation>
    </message>
    <message>
        <source>Send Music to the Player</source>
        <translation>Musik auf den Player bringen</translation>
    </message>
    <message>
        <source>Looking at what to send…</source>
        <translation>Was zu senden ist, wird angesehen…</translation>
    </message>
    <message>
        <source>Tracks to copy: %1; to convert to MP3: %2; already on the player: %3.
They need %4; %5 is free on the player.</source>
        <translation>Zu kopierende Titel: %1; in MP3 umzuwandeln: %2; schon auf dem Player: %3.
Sie brauchen %4; auf dem Player sind %5 frei.</translation>
    </message>
    <message>
        <source>Files left out, not music: %1</source>
        <translation>Ausgelassene Dateien, keine Musik: %1</translation>
    </message>
    <message>
        <source>Files that cannot be sent: %1</source>
        <translation>Dateien, die sich nicht senden lassen: %1</translation>
    </message>
    <message>
        <source>Not enough room on the player: %1 needed, %2 free. Nothing was copied.</source>
        <translation>Nicht genug Platz auf dem Player: %1 nötig, %2 frei. Es wurde nichts kopiert.</translation>
    </message>
    <message>
        <source>Send them?</source>
        <translation>Senden?</translation>
    </message>
    <message>
        <source>, about %1 s left</source>
        <translation>, noch etwa %1 s</translation>
    </message>
    <message>
        <source>Sending track %1 of %2: %3 of %4%5</source>
        <translation>Titel %1 von %2 wird gesendet: %3 von %4%5</translation>
    </message>
    <message>
        <source>Stopped: tracks sent: %1; the one being copied was not.</source>
        <translation>Angehalten: gesendete Titel: %1; der gerade kopierte nicht.</translation>
    </message>
    <message>
        <source>Tracks sent: %1</source>
        <translation>Gesendete Titel: %1</translation>
    </message>
    <message>
        <source>Not everything was sent:</source>
        <translation>Nicht alles wurde gesendet:</translation>
    </message>
    <message>
        <source>Tracks whose path is too long for Rockbox: %1</source>
        <translation>Titel, deren Pfad für Rockbox zu lang ist: %1</translation>
    </message>
    <message>
        <source>Send the music to the player&apos;s own memory, or to its SD card?</source>
        <translation>Die Musik in den eigenen Speicher des Players bringen oder auf seine SD-Karte?</translation>
    </message>
    <message>
        <source>The &amp;player</source>
        <translation>Den &amp;Player</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>The SD &amp;card</source>
        <translation>Die SD-&amp;Karte</translation>
    </message>
    <message>
        <source>The playlists were made before this send: start Trackwright again to make them with these tracks.</source>
        <translation>Die Wiedergabelisten wurden vor dem Senden erstellt: Starten Sie Trackwright neu, um sie mit diesen Titeln zu erstellen.</translation>
    </message>
</context>
<context>
    <name>Volumes</name>
    <message>
        <source>%1 free</source>
        <translation>%1 frei</translation>
    </message>
    <message>
        <source>%1 (read-only)</source>
        <translation>%1 (schreibgeschützt)</translation>
    </message>
</context>
<context>
    <name>WindowRunHost</name>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message numerus="yes">
        <source>and %n more</source>
        <translation>
            <numerusform>und %n weiterer</numerusform>
            <numerusform>und %n weitere</numerusform>
        </translation>
    </message>
    <message>
        <source>These folders could not be read in full, so their playlists were kept as they were:</source>
        <translation>Diese Ordner ließen sich nicht vollständig lesen, daher blieben ihre Wiedergabelisten unverändert:</translation>
    </message>
    <message>
        <source>(Folder not read: %1: %2)</source>
        <translation>(Ordner nicht gelesen: %1: %2)</translation>
    </message>
    <message>
        <source>Yes to &amp;All</source>
        <translation>Ja für &amp;alle</translation>
    </message>
    <message>
        <source>No to A&amp;ll</source>
        <translation>Nein für a&amp;lle</translation>
    </message>
    <message numerus="yes">
        <source>Also delete my own playlists (%n, made or changed by hand)</source>
        <translation>
            <numerusform>Auch meine eigene Wiedergabeliste löschen (%n, von Hand gemacht oder geändert)</numerusform>
            <numerusform>Auch meine eigenen Wiedergabelisten löschen (%n, von Hand gemacht oder geändert)</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>main</name>
    <message>
        <source>Makes playlists for Sansa E200 series players. Without PLAYER, the player is the volume of the current folder when its root holds a MUSIC folder, else the only connected player; with several, choose one in the window.</source>
        <translation>Erstellt Wiedergabelisten für Player der Sansa-E200-Serie. Ohne PLAYER ist der Player das Laufwerk des aktuellen Ordners, wenn dessen Wurzel einen MUSIC-Ordner enthält, sonst der einzige angeschlossene Player; bei mehreren wählen Sie einen im Fenster.</translation>
    </message>
    <message>
        <source>Displays version information.</source>
        <translation>Zeigt die Versionsinformationen an.</translation>
    </message>
    <message>
        <source>The player&apos;s folder (the one that holds MUSIC).</source>
        <translation>Der Ordner des Players (der den Ordner MUSIC enthält).</translation>
    </message>
    <message>
        <source>unexpected argument &apos;%1&apos;</source>
        <translation>unerwartetes Argument „%1“</translation>
    </message>
</context>
<context>
    <name>trackwright-cli</name>
    <message>
        <source> yes</source>
        <translation> ja</translation>
    </message>
    <message>
        <source> no</source>
        <translation> nein</translation>
    </message>
    <message>
        <source> [y/N] </source>
        <translation> [j/N] </translation>
    </message>
    <message>
        <source>cannot read folder %1: %2</source>
        <translation>Ordner %1 lässt sich nicht lesen: %2</translation>
    </message>
    <message>
        <source>Tracks Included:</source>
        <translation>Aufgenommene Titel:</translation>
    </message>
    <message>
        <source>Playlists created:</source>
        <translation>Erstellte Wiedergabelisten:</translation>
    </message>
    <message>
        <source>Try &apos;trackwright-cli --help&apos; for more information.</source>
        <translation>Weitere Informationen erhalten Sie mit „trackwright-cli --help“.</translation>
    </message>
    <message>
        <source>unexpected argument &apos;%1&apos;</source>
        <translation>unerwartetes Argument „%1“</translation>
    </message>
    <message>
        <source>no player found. A SanDisk player is connected in its MTP mode, which shows no drive: switch its USB mode to MSC (Settings, USB Mode on the player) and plug it in again.</source>
        <translation>kein Player gefunden. Ein SanDisk-Player ist im MTP-Modus angeschlossen, der kein Laufwerk zeigt: Stellen Sie seinen USB-Modus auf MSC (am Player unter Einstellungen, USB-Modus) und schließen Sie ihn erneut an.</translation>
    </message>
    <message>
        <source>no player found. Connect the player in its MSC (USB drive) mode and wait until it is mounted, or name its folder with --main DIR.</source>
        <translation>kein Player gefunden. Schließen Sie den Player im MSC-Modus (USB-Laufwerk) an und warten Sie, bis er eingehängt ist, oder geben Sie seinen Ordner mit --main ORDNER an.</translation>
    </message>
    <message>
        <source>card %1 (%2)</source>
        <translation>Karte %1 (%2)</translation>
    </message>
    <message>
        <source>--main needs a folder</source>
        <translation>--main braucht einen Ordner</translation>
    </message>
    <message>
        <source>several players are connected: %1
Choose one with --main DIR.</source>
        <translation>mehrere Player sind angeschlossen: %1
Wählen Sie einen mit --main ORDNER.</translation>
    </message>
    <message>
        <source>--card and --sd both name the SD card: give one of them</source>
        <translation>--card und --sd nennen beide die SD-Karte: Geben Sie nur eines davon an</translation>
    </message>
    <message>
        <source>the player %1 has no SD card</source>
        <translation>der Player %1 hat keine SD-Karte</translation>
    </message>
    <message>
        <source>no extension in &apos;%1&apos; can match a file. Give them without dots or blanks, for example --ext mp3,wma.</source>
        <translation>keine Endung in „%1“ kann zu einer Datei passen. Geben Sie sie ohne Punkte und Leerzeichen an, zum Beispiel --ext mp3,wma.</translation>
    </message>
    <message>
        <source>warning: no file matched the extensions %1, so every playlist was written empty. Give extensions without dots or spaces, for example --ext mp3,wma.</source>
        <translation>Warnung: Keine Datei passte zu den Endungen %1, daher wurde jede Wiedergabeliste leer geschrieben. Geben Sie Endungen ohne Punkte und Leerzeichen an, zum Beispiel --ext mp3,wma.</translation>
    </message>
    <message>
        <source>could not delete old playlist %1: %2</source>
        <translation>alte Wiedergabeliste %1 ließ sich nicht löschen: %2</translation>
    </message>
    <message>
        <source>--dry-run changes nothing: it cannot remove the player</source>
        <translation>--dry-run ändert nichts: Es kann den Player nicht entfernen</translation>
    </message>
    <message>
        <source>Dry run: nothing was written. A run would:</source>
        <translation>Probelauf: Es wurde nichts geschrieben. Ein Lauf würde:</translation>
    </message>
    <message>
        <source>create</source>
        <translation>anlegen</translation>
    </message>
    <message>
        <source>replace</source>
        <translation>ersetzen</translation>
    </message>
    <message>
        <source>leave unchanged</source>
        <translation>unverändert lassen</translation>
    </message>
    <message>
        <source>keep</source>
        <translation>behalten</translation>
    </message>
    <message>
        <source>delete</source>
        <translation>löschen</translation>
    </message>
    <message>
        <source>Stopped: nothing was written.</source>
        <translation>Angehalten: Es wurde nichts geschrieben.</translation>
    </message>
    <message>
        <source>The player was not removed: the run did not end cleanly.</source>
        <translation>Der Player wurde nicht entfernt: Der Lauf endete nicht fehlerfrei.</translation>
    </message>
    <message>
        <source>--import needs a file</source>
        <translation>--import braucht eine Datei</translation>
    </message>
    <message>
        <source>Dry run: nothing was written.</source>
        <translation>Probelauf: Es wurde nichts geschrieben.</translation>
    </message>
    <message>
        <source>Delete your own playlists too?</source>
        <translation>Auch Ihre eigenen Wiedergabelisten löschen?</translation>
    </message>
    <message>
        <source>--%1 takes no value but &apos;all&apos;</source>
        <translation>--%1 nimmt keinen Wert außer „all“</translation>
    </message>
    <message>
        <source>--%1 does nothing with --%2</source>
        <translation>--%1 bewirkt nichts mit --%2</translation>
    </message>
    <message numerus="yes">
        <source>and %n more entries not found or guessed</source>
        <translation>
            <numerusform>und %n weiterer Eintrag nicht gefunden oder geraten</numerusform>
            <numerusform>und %n weitere Einträge nicht gefunden oder geraten</numerusform>
        </translation>
    </message>
    <message>
        <source>The SD card&apos;s folder %1 is on no removable drive: it was left as it is.</source>
        <translation>Der Ordner %1 der SD-Karte liegt auf keinem entfernbaren Laufwerk: Er blieb, wie er war.</translation>
    </message>
    <message>
        <source>not sent: %1</source>
        <translation>nicht gesendet: %1</translation>
    </message>
    <message>
        <source>copy</source>
        <translation>kopieren</translation>
    </message>
    <message>
        <source>unchanged</source>
        <translation>unverändert</translation>
    </message>
    <message>
        <source>Tracks to copy: %1 (%2)</source>
        <translation>Zu kopierende Titel: %1 (%2)</translation>
    </message>
    <message>
        <source>Tracks to copy: %1 (%2); free on %3: %4</source>
        <translation>Zu kopierende Titel: %1 (%2); frei auf %3: %4</translation>
    </message>
    <message>
        <source>Files left out, not of the extensions (%1): %2</source>
        <translation>Ausgelassene Dateien, nicht von den Erweiterungen (%1): %2</translation>
    </message>
    <message>
        <source>Not enough room: %1. Nothing was copied.</source>
        <translation>Nicht genug Platz: %1. Es wurde nichts kopiert.</translation>
    </message>
    <message>
        <source>Stopped. Tracks sent: %1; the one being copied was not.</source>
        <translation>Angehalten. Gesendete Titel: %1; der gerade kopierte nicht.</translation>
    </message>
    <message>
        <source>The drive is full. Tracks sent: %1; the rest were not.</source>
        <translation>Das Laufwerk ist voll. Gesendete Titel: %1; der Rest nicht.</translation>
    </message>
    <message>
        <source>Tracks sent: %1</source>
        <translation>Gesendete Titel: %1</translation>
    </message>
    <message>
        <source>--to-card does nothing without --copy</source>
        <translation>--to-card bewirkt nichts ohne --copy</translation>
    </message>
    <message>
        <source>--to-card needs the card: give --sd DIR or --card</source>
        <translation>--to-card braucht die Karte: --sd ORDNER oder --card angeben</translation>
    </message>
    <message>
        <source>--copy and --import are separate commands</source>
        <translation>--copy und --import sind getrennte Befehle</translation>
    </message>
    <message>
        <source>Usage: trackwright-cli [--main DIR] [--sd DIR | --card] [--ext LIST] [--delete-old[=all]]
                       [--overwrite[=all]] [--quiet] [--m3u8] [--tag-order]
                       [--eject | --dry-run]
       trackwright-cli [--main DIR] [--sd DIR | --card] --import FILE [--import FILE...]
                       [--overwrite] [--m3u8] [--dry-run]
       trackwright-cli [--main DIR] [--sd DIR | --card] --copy SRC [--copy SRC...] [--to-card]
                       [--quality N] [options of a run]
       trackwright-cli --list-players
Makes one playlist per top-level folder of the player&apos;s MUSIC folder, in its playlists folder.
With --import, makes a playlist of the player from each M3U, M3U8, PLS or XSPF file instead.
With --copy, first sends music to the player, then makes the playlists.

  --main DIR     the player&apos;s main drive (any folder that holds a MUSIC folder)
  --sd DIR       also scan the SD card whose drive is DIR
  --card         also scan the player&apos;s own SD card
  --ext LIST     comma-separated file extensions (default: those of the settings file)
  --delete-old   answer Yes to deleting old playlists; your own playlists (made or changed by
                 hand: with New Playlist, an import or the editor) are kept
  --delete-old=all  the same, and your own playlists are deleted too
  --overwrite    answer Yes to over-writing every playlist that is present, except your own
  --overwrite=all  the same, your own playlists included
  -q, --quiet    leave out the tracks
  --m3u8         also write a Rockbox playlist (.m3u8) beside each playlist
  --tag-order    order each folder&apos;s tracks by their tags (disc and track number);
                 default: TagOrder in the settings file
  --eject        afterwards, unmount the player (and the SD card) and power it off
  --dry-run      walk as a run would and say what it would do to each playlist; change nothing
  --import FILE  write FILE (a music manager&apos;s playlist) as playlists/&lt;its name&gt;.pla, each entry
                 the file of the player&apos;s (or the card&apos;s) MUSIC folder of its name that is in the
                 most of its folders, names compared ignoring case; one in none of them is a
                 guess, said so; may be given several times
  --copy SRC     copy the folder SRC (an album, or an artist with albums below) to MUSIC/&lt;its
                 name&gt; on the player, names made ones the player takes; tracks of the
                 extensions byte for byte, others the decoder knows (FLAC, Ogg, Opus, M4A,
                 WAV...) converted to MP3, each whole or not at all; tracks sent before and
                 unchanged are not sent again; may be given several times; with --dry-run, say
                 what it would do
  --to-card      copy onto the SD card (--sd or --card) instead
  --quality N    LAME&apos;s VBR quality of converted tracks, 0 (best) to 9 (default 2, as lame -V2)
  --list-players print each player found (root, name, free space, its own cards), one a line
  -h, --help     show this help
  -V, --version  show the version

Without --main, the player is the one the current folder is on, else the only one connected: a
removable, USB or FAT volume whose root holds a MUSIC folder. The drives of one USB device are one
player: its internal memory, and the card in its slot. A folder that is not a volume&apos;s root, such as
a home folder with a Music folder, is never taken unless given with --main.
Questions not answered by a flag are asked when standard input is a terminal, else answered No.
Exit status: 0 done; 1 no player, no music folder, SD card unreadable, a playlist not written, a
folder not read (its playlist is kept as it was), an old playlist not deleted, the player&apos;s lock not
taken, another run writing playlists on the player, the player not removed (--eject), or an
entry of an imported playlist not found or only guessed (the playlist is written with the tracks
found);
2 usage, extensions that can match no file, or several players found (choose one with --main);
130, 143 stopped by SIGINT (Ctrl+C) or SIGTERM: nothing was written.
</source>
        <translation>Aufruf: trackwright-cli [--main ORDNER] [--sd ORDNER | --card] [--ext LISTE] [--delete-old[=all]]
                        [--overwrite[=all]] [--quiet] [--m3u8] [--tag-order]
                        [--eject | --dry-run]
        trackwright-cli [--main ORDNER] [--sd ORDNER | --card] --import DATEI [--import DATEI...]
                        [--overwrite] [--m3u8] [--dry-run]
        trackwright-cli [--main ORDNER] [--sd ORDNER | --card] --copy QUELLE [--copy QUELLE...] [--to-card]
                        [--quality N] [Optionen eines Durchlaufs]
        trackwright-cli --list-players
Erstellt eine Wiedergabeliste je Ordner der obersten Ebene im MUSIC-Ordner des Players, in dessen
Ordner playlists. Mit --import wird stattdessen aus jeder M3U-, M3U8-, PLS- oder XSPF-Datei eine
Wiedergabeliste des Players.
Mit --copy wird zuerst Musik auf den Player gebracht, dann werden die Wiedergabelisten erstellt.

  --main ORDNER  das Hauptlaufwerk des Players (jeder Ordner, der einen MUSIC-Ordner enthält)
  --sd ORDNER    auch die SD-Karte durchsuchen, deren Laufwerk ORDNER ist
  --card         auch die eigene SD-Karte des Players durchsuchen
  --ext LISTE    durch Kommas getrennte Dateiendungen (Vorgabe: die der Einstellungsdatei)
  --delete-old   das Löschen alter Wiedergabelisten mit Ja beantworten; Ihre eigenen (von Hand
                 gemacht oder geändert: mit Neue Wiedergabeliste, einem Import oder im Editor) bleiben
  --delete-old=all  ebenso, und auch Ihre eigenen Wiedergabelisten werden gelöscht
  --overwrite    das Überschreiben jeder vorhandenen Wiedergabeliste mit Ja beantworten, außer Ihrer
                 eigenen
  --overwrite=all  ebenso, Ihre eigenen Wiedergabelisten eingeschlossen
  -q, --quiet    die Titel weglassen
  --m3u8         neben jede Wiedergabeliste auch eine Rockbox-Wiedergabeliste (.m3u8) schreiben
  --tag-order    die Titel jedes Ordners nach ihren Tags ordnen (CD- und Titelnummer);
                 Vorgabe: TagOrder in der Einstellungsdatei
  --eject        danach den Player (und die SD-Karte) aushängen und ausschalten
  --dry-run      wie ein Lauf durchsuchen und sagen, was er mit jeder Wiedergabeliste täte; nichts ändern
  --import DATEI DATEI (die Wiedergabeliste eines Musikprogramms) als playlists/&lt;ihr Name&gt;.pla
                 schreiben, jeder Eintrag die Datei seines Namens im MUSIC-Ordner des Players (oder
                 der Karte), die in den meisten seiner Ordner liegt, Namen ohne Rücksicht auf Groß-
                 und Kleinschreibung verglichen; eine in keinem davon ist geraten und wird so genannt;
                 darf mehrmals angegeben werden
  --copy QUELLE  den Ordner QUELLE (ein Album, oder einen Interpreten mit Alben darunter) nach
                 MUSIC/&lt;sein Name&gt; auf den Player kopieren, die Namen so, wie der Player sie nimmt;
                 Titel der Erweiterungen Byte für Byte, andere, die der Decoder kennt (FLAC, Ogg,
                 Opus, M4A, WAV...), in MP3 umgewandelt, jeder ganz oder gar nicht; schon gesendete,
                 unveränderte Titel werden nicht erneut gesendet; mehrfach möglich; mit --dry-run
                 sagen, was geschähe
  --to-card      stattdessen auf die SD-Karte kopieren (--sd oder --card)
  --quality N    die VBR-Qualität von LAME für umgewandelte Titel, 0 (beste) bis 9 (Vorgabe 2, wie
                 lame -V2)
  --list-players jeden gefundenen Player ausgeben (Wurzel, Name, freier Platz, eigene Karten), einen
                 je Zeile
  -h, --help     diese Hilfe anzeigen
  -V, --version  die Version anzeigen

Ohne --main ist der Player der, auf dem der aktuelle Ordner liegt, sonst der einzige angeschlossene:
ein entfernbares, USB- oder FAT-Laufwerk, dessen Wurzel einen MUSIC-Ordner enthält. Die Laufwerke
eines USB-Geräts sind ein Player: sein interner Speicher und die Karte in seinem Steckplatz. Ein
Ordner, der nicht die Wurzel eines Laufwerks ist, etwa ein persönlicher Ordner mit einem Ordner
Music, wird nur genommen, wenn er mit --main angegeben ist.
Fragen, die keine Option beantwortet, werden gestellt, wenn die Standardeingabe ein Terminal ist,
sonst mit Nein beantwortet.
Rückgabewert: 0 fertig; 1 kein Player, kein Musikordner, SD-Karte nicht lesbar, eine
Wiedergabeliste nicht geschrieben, ein Ordner nicht gelesen (seine Wiedergabeliste bleibt, wie sie
war), eine alte Wiedergabeliste nicht gelöscht, die Sperre des Players nicht erhalten, ein anderer
Lauf schreibt Wiedergabelisten auf den Player, der Player nicht entfernt (--eject) oder ein
Eintrag einer importierten Wiedergabeliste nicht gefunden oder nur geraten (sie wird mit den
gefundenen Titeln geschrieben);
2 Aufruffehler, Endungen, die zu keiner Datei passen können, oder mehrere Player gefunden (wählen
Sie einen mit --main);
130, 143 durch SIGINT (Strg+C) oder SIGTERM angehalten: Es wurde nichts geschrieben.
</translation>
    </message>
    <message>
        <source>convert</source>
        <translation>umwandeln</translation>
    </message>
    <message>
        <source>--quality takes a number from 0 to 9</source>
        <translation>--quality nimmt eine Zahl von 0 bis 9</translation>
    </message>
    <message>
        <source>--quality does nothing without --copy</source>
        <translation>--quality bewirkt nichts ohne --copy</translation>
    </message>
    <message>
        <source>Rockbox will not find %1: its path is longer than the %2 bytes Rockbox takes</source>
        <translation>Rockbox wird %1 nicht finden: Der Pfad ist länger als die %2 Bytes, die Rockbox aufnimmt</translation>
    </message>
</context>
</TS>
