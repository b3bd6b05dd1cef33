<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>AddTracksDialog</name>
    <message>
        <source>Add Tracks</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Music folders</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select tracks or folders (a folder adds all its tracks, in the order a run gives them), then Add.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Add</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Boxes</name>
    <message>
        <source>Confirm</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Yes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;No</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>… and %n more lines under Show Details</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
</context>
<context>
    <name>ExtensionFilter</name>
    <message>
        <source>The extension &apos;%1&apos; holds a control character, which no file name on the player can.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The extension &apos;%1&apos; starts with a blank, which no file extension on the player can: write it without, as %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The extension &apos;%1&apos; ends with a blank, which no file name on the player can.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The extension &apos;%1&apos; can match no file: write it without the dot, as %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The extension &apos;%1&apos; holds &apos;%2&apos;, which no file extension on the player can: an extension is what follows the last dot of a name.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>HelpPanel</name>
    <message>
        <source>Help</source>
        <translation type="unfinished"></translation>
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
        <translation type="unfinished"></translation>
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
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>- Send Music... copies folders of music (an album, or an artist with albums below) into MUSIC on
  the player or its card, under names the player takes, and makes MP3s of what it cannot play;
  folders dropped on the window do the same. Then it makes the playlists.
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>- Sending music: Trackwright does not copy music to the player. Copy your folders into MUSIC with
  your file manager first, then make the playlists.
</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MusicSend</name>
    <message>
        <source>%1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: more than %2 levels of folders</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: no regular file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>no audio that can be decoded (%1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>converting needs the converter module, which is not installed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: cannot make the folder %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>no regular file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: a link to a folder above it</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: it is on the player already</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: the player&apos;s own folder, not sent onto itself</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MusicTreeModel</name>
    <message>
        <source>Player: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SD card: %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PlayerFolders</name>
    <message>
        <source>The music folder %1 is a link to a folder that is not on the player</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The playlists folder %1 is a link to a folder that is not on the player</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A playlist needs a name.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A name on the player may not hold any of \ / : * ? &quot; &lt; &gt; | nor a control character.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A name on the player may not end with a dot or a blank.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 is the name of a device on the player&apos;s file system.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The name is too long for the player: at most 250 characters.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PlaylistFormats</name>
    <message>
        <source>it holds more than %1 entries</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Playlists (%1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>it is no M3U, M3U8, PLS or XSPF playlist</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>it holds a document type declaration, which is not read</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>it is not well-formed XML: %1 (line %2)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>it is empty</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>it holds binary data: it is no playlist</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>an element of it holds more than %1 attributes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>its elements are nested more than %1 deep</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PlaylistImport</name>
    <message>
        <source>Would import %1 (%2 of %3 tracks)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Imported %1 (%2 of %3 tracks)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 already holds these tracks (%2 of %3 tracks)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 was kept as it was: it is not over-written</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 was not imported: none of its %2 tracks is on the player</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 was not imported: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>not a file on a disk: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 found as %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>not found: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The SD card&apos;s music folder could not be entered (%1): only the player&apos;s tracks are found.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The Rockbox playlist %1 was not written: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Would import %1 (%2 of %3 tracks, %4 of them guessed by the name alone)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Imported %1 (%2 of %3 tracks, %4 of them guessed by the name alone)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>guessed: %1 taken for %2, whose folders it does not name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ambiguous: %1 (%2)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> or </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>left out: %1 (its number is out of range)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>left out: %1 (longer than any path: over %2 characters)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PlaylistListView</name>
    <message>
        <source>Playlist lines</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Drag a track, or press Ctrl+Up or Ctrl+Down, to move it; press Delete to remove the selected tracks.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PlaylistRun</name>
    <message>
        <source>Cannot open the SD card&apos;s music folder %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Old Playlists are present.  Delete them?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>More than %1 levels of folders</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>None of the file extensions can match a file, so no playlist was written. Write each extension without its dot or blanks, for example mp3 and wma.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 is left out: %2, whose name differs only in case, is used</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 is a link to a folder that is not on the player</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 is a link to a file that is not on the player</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The Rockbox playlist %1 was not written: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rockbox will not find %1: its path is longer than the %2 bytes Rockbox takes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The cache of tags could not be written: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The tags cannot be read: this installation lacks its tag module. The tracks are ordered by their names.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Which playlists are your own could not be read from %1 (%2): every old playlist is taken as your own</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The record of your own playlists %1 was not written: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 is a link to no file (a device, a FIFO or nothing at all)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>it holds no audio</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the new MP3 cannot be read back</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>its tag cannot be written</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>no MP3 encoder (LAME) in FFmpeg&apos;s libraries</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>no decoder for its audio</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>stopped</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>RunReport</name>
    <message>
        <source>Reading tags: %1 (%2 of %3), tracks so far: %4</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reading %1 (%2 of %3), tracks so far: %4</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Playlist %1 is present. Do you want to over-write it?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Playlists written: %1, unchanged: %2, kept: %3, deleted: %4; tracks taken: %5; folders not read: %6</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>; without a track number: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Error changing to \music folder: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Error creating playlist file %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Error writing playlist file %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 is mounted read-only: no playlist can be written</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Another run is writing playlists in %1. This one ends without writing; try again once it is done.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot lock %1: %2. Nothing was written.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>; in no playlist, being directly in the music folder: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>; playlists holding no track: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Playlist %1 is present. It is your own playlist, made or changed by hand. Do you want to over-write it?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Your own playlists, made or changed by hand, are kept unless you also choose to delete them:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nothing was written.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nothing was written: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>; playlists not written: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>These playlists were not written, as the run stopped at the one that failed; an old playlist of the same name stays as it was:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>These old playlists were not deleted, as the run stopped at a playlist that failed:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 was put back as it was: the last change to it was cut off before it was in place</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The playlists folder %1 cannot be written: %2. Nothing was written.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SafeRemoval</name>
    <message>
        <source>There is no disk service (UDisks2) here: unmount the player with your system&apos;s own tools before you unplug it.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The disk service could not list the disks: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 is not a volume of the disk service (a folder, not a mounted drive); nothing was unmounted.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The player could not be removed: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Player unmounted (it could not be powered off: %1): you can unplug it</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Player removed safely: you can unplug it</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 is on a system disk, not a removable player; nothing was unmounted.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A program still uses %1: a terminal or file manager open in it? Close it, then try again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>its drive offers no power-off</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 is not mounted: there is nothing to remove</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The disk service could not unmount %1: the player is still mounted there, and it was not powered off.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unmounting %1…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The player is still mounted at %1, where the disk service does not unmount it: unmount it there, then try again. It was not powered off.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Powering the player off…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The player was unmounted but could not be powered off: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The disk service stopped while the player was being removed; nothing more was done.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Another file system is mounted inside %1, at %2: unmount it there, then try again. Nothing was powered off.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TfrmEditPlayList</name>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Error opening file %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You may not move header elements in a playlist.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You may not move playlist details to the header area.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Do you want to save playlist %1?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Error creating playlist file %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Playlist %1 was changed since it was opened. Replace it with your order?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Add Tracks…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Remove</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You may not remove header elements of a playlist.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The player&apos;s music folder cannot be read: %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TfrmPlayList</name>
    <message>
        <source>Select the drive letter for your SD drive, if any, then click on Create Play Lists.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Create Play Lists</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Player:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No player chosen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Choose F&amp;older…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SD card</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Use SD Drive</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Include File Extensions</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Include File Extensions:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tracks Included:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Playlists created:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tracks Included</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Playlists created</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Double-click a playlist to reorder its tracks.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>File Extensions</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Player: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Several players are connected: choose yours in the Player list above.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No player found. Connect your player with its USB cable in MSC (USB drive) mode and wait until it shows up here, or click Choose Folder… to pick its folder.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No player in use</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Choose the Player&apos;s Folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Safely Re&amp;move Player</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Also write &amp;Rockbox playlists (.m3u8)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rockbox, the open-source firmware, plays .m3u8 playlists, not .pla ones.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unmounts the player so that everything written is on it, then powers it off: unplug it then.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A SanDisk player is connected in its MTP mode, which shows no drive: switch its USB mode to MSC (Settings, USB Mode on the player) and plug it in again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Removing the player…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No SD card found</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The settings file %1 cannot be read (%2): it is left as it is, and this session&apos;s settings will not be saved.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A run is writing playlists. Stop it and exit?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 holds no MUSIC folder: choose the player&apos;s own folder.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Use SD Drive is ticked, but no SD card is selected.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stopped: nothing was written.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stop</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>These old playlists could not be deleted:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Edit %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 holds no MUSIC folder yet</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Order tracks by their &amp;tags (disc and track number)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Within each folder, tracks with a track number come first, by disc and number; the others follow by name.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Import Playlist…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;New Playlist…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Makes playlists of the player from M3U, PLS or XSPF playlists of a music manager, finding their tracks on the player.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Makes a playlist of your own from the tracks on the player.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Import Playlists</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>
… and %n more</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>New Playlist</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Name of the new playlist:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 cannot be a playlist&apos;s name on the player: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stops the run at its next folder (Escape): nothing is written.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The playlists were made. To make them again, start Trackwright again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>An import is writing playlists. Stop it and exit?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Importing %1…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Importing %1 files…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Send Music…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copies folders of music to the player, converting what it cannot play to MP3, then makes the playlists. Folders dropped on the window do the same.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Music is being sent to the player. Stop and exit?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Send Music to the Player</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Looking at what to send…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tracks to copy: %1; to convert to MP3: %2; already on the player: %3.
They need %4; %5 is free on the player.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Files left out, not music: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Files that cannot be sent: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not enough room on the player: %1 needed, %2 free. Nothing was copied.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Send them?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>, about %1 s left</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sending track %1 of %2: %3 of %4%5</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stopped: tracks sent: %1; the one being copied was not.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tracks sent: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not everything was sent:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tracks whose path is too long for Rockbox: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Send the music to the player&apos;s own memory, or to its SD card?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The &amp;player</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The SD &amp;card</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The playlists were made before this send: start Trackwright again to make them with these tracks.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Volumes</name>
    <message>
        <source>%1 free</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 (read-only)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>WindowRunHost</name>
    <message>
        <source>(Folder not read: %1: %2)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>and %n more</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>These folders could not be read in full, so their playlists were kept as they were:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Yes to &amp;All</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No to A&amp;ll</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>Also delete my own playlists (%n, made or changed by hand)</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
</context>
<context>
    <name>main</name>
    <message>
        <source>Makes playlists for Sansa E200 series players. Without PLAYER, the player is the volume of the current folder when its root holds a MUSIC folder, else the only connected player; with several, choose one in the window.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Displays version information.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The player&apos;s folder (the one that holds MUSIC).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>unexpected argument &apos;%1&apos;</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>trackwright-cli</name>
    <message>
        <source>cannot read folder %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Try &apos;trackwright-cli --help&apos; for more information.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>unexpected argument &apos;%1&apos;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>no player found. A SanDisk player is connected in its MTP mode, which shows no drive: switch its USB mode to MSC (Settings, USB Mode on the player) and plug it in again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>no player found. Connect the player in its MSC (USB drive) mode and wait until it is mounted, or name its folder with --main DIR.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>card %1 (%2)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--main needs a folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>several players are connected: %1
Choose one with --main DIR.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--card and --sd both name the SD card: give one of them</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the player %1 has no SD card</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>no extension in &apos;%1&apos; can match a file. Give them without dots or blanks, for example --ext mp3,wma.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>warning: no file matched the extensions %1, so every playlist was written empty. Give extensions without dots or spaces, for example --ext mp3,wma.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>could not delete old playlist %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> yes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> no</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> [y/N] </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tracks Included:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Playlists created:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--dry-run changes nothing: it cannot remove the player</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dry run: nothing was written. A run would:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>create</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>replace</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>leave unchanged</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>keep</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>delete</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stopped: nothing was written.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The player was not removed: the run did not end cleanly.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--import needs a file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dry run: nothing was written.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete your own playlists too?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--%1 takes no value but &apos;all&apos;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--%1 does nothing with --%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>and %n more entries not found or guessed</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>The SD card&apos;s folder %1 is on no removable drive: it was left as it is.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>not sent: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>copy</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>unchanged</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tracks to copy: %1 (%2)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tracks to copy: %1 (%2); free on %3: %4</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Files left out, not of the extensions (%1): %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not enough room: %1. Nothing was copied.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stopped. Tracks sent: %1; the one being copied was not.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The drive is full. Tracks sent: %1; the rest were not.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tracks sent: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--to-card does nothing without --copy</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--to-card needs the card: give --sd DIR or --card</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--copy and --import are separate commands</source>
        <translation type="unfinished"></translation>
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
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>convert</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--quality takes a number from 0 to 9</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--quality does nothing without --copy</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rockbox will not find %1: its path is longer than the %2 bytes Rockbox takes</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
