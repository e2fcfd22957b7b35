<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>AccountState</name>
    <message>
        <source>Password missing</source>
        <translation>Passwort fehlt</translation>
    </message>
    <message>
        <source>Sign in required</source>
        <translation>Anmeldung erforderlich</translation>
    </message>
</context>
<context>
    <name>AllDayStrip</name>
    <message numerus="yes">
        <source>+%n more</source>
        <translation>
            <numerusform>+%n weiterer</numerusform>
            <numerusform>+%n weitere</numerusform>
        </translation>
    </message>
    <message>
        <source>all-day</source>
        <translation>ganztägig</translation>
    </message>
</context>
<context>
    <name>Application</name>
    <message>
        <source>Velmora Calendar</source>
        <translation>Velmora Calendar</translation>
    </message>
    <message>
        <source>Database Error</source>
        <translation>Datenbankfehler</translation>
    </message>
    <message>
        <source>Failed to initialize the database.

Data directory: %1

Please check file permissions and try again.</source>
        <translation>Die Datenbank konnte nicht initialisiert werden.

Datenordner: %1

Bitte prüfen Sie die Dateiberechtigungen und versuchen Sie es erneut.</translation>
    </message>
    <message>
        <source>The calendar could not open its database.</source>
        <translation>Der Kalender konnte seine Datenbank nicht öffnen.</translation>
    </message>
    <message>
        <source>The file calendar.db in %1 is not a calendar database.

Move it away, or point CALENDAR_DATA_DIR at another folder, and start again.</source>
        <translation>Die Datei calendar.db in %1 ist keine Kalenderdatenbank.

Verschieben Sie sie oder setzen Sie CALENDAR_DATA_DIR auf einen anderen Ordner, und starten Sie erneut.</translation>
    </message>
    <message>
        <source>The calendar database in %1 is damaged.

Restore calendar.db from a backup, or move it away to start with an empty calendar.</source>
        <translation>Die Kalenderdatenbank in %1 ist beschädigt.

Stellen Sie calendar.db aus einer Sicherung wieder her, oder verschieben Sie die Datei, um mit einem leeren Kalender zu beginnen.</translation>
    </message>
    <message>
        <source>The calendar database in %1 is locked by another program.

Close the other program and start again.</source>
        <translation>Die Kalenderdatenbank in %1 ist von einem anderen Programm gesperrt.

Beenden Sie das andere Programm und starten Sie erneut.</translation>
    </message>
    <message>
        <source>The calendar database in %1 was written by a newer version of Velmora Calendar.

Install the newer version to open it.</source>
        <translation>Die Kalenderdatenbank in %1 wurde von einer neueren Version von Velmora Calendar geschrieben.

Installieren Sie die neuere Version, um sie zu öffnen.</translation>
    </message>
    <message>
        <source>The calendar database in %1 is read-only, so nothing you enter could be saved.

Make the folder and calendar.db writable for your user and start again.</source>
        <translation>Die Kalenderdatenbank in %1 ist schreibgeschützt; nichts, was Sie eingeben, könnte gespeichert werden.

Machen Sie den Ordner und calendar.db für Ihren Benutzer beschreibbar und starten Sie erneut.</translation>
    </message>
    <message>
        <source>The data folder %1 does not exist and could not be created.

Check CALENDAR_DATA_DIR and the rights on the folders above it.</source>
        <translation>Der Datenordner %1 existiert nicht und konnte nicht angelegt werden.

Prüfen Sie CALENDAR_DATA_DIR und die Rechte der übergeordneten Ordner.</translation>
    </message>
</context>
<context>
    <name>CalDavClient</name>
    <message>
        <source>Only http:// and https:// addresses can be used.</source>
        <translation>Nur http://- und https://-Adressen können verwendet werden.</translation>
    </message>
    <message>
        <source>Plain http:// would send your password unencrypted. Use an https:// address.</source>
        <translation>Unverschlüsseltes http:// würde Ihr Passwort im Klartext senden. Verwenden Sie eine https://-Adresse.</translation>
    </message>
    <message>
        <source>The server&apos;s reply is larger than %1 MB.</source>
        <translation>Die Antwort des Servers ist größer als %1 MB.</translation>
    </message>
    <message numerus="yes">
        <source>The server did not answer within %n seconds.</source>
        <translation>
            <numerusform>Der Server hat nicht innerhalb von %n Sekunde geantwortet.</numerusform>
            <numerusform>Der Server hat nicht innerhalb von %n Sekunden geantwortet.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>CalDavDiscovery</name>
    <message>
        <source>Enter a CalDAV URL starting with http:// or https://</source>
        <translation>Geben Sie eine CalDAV-URL ein, die mit http:// oder https:// beginnt</translation>
    </message>
    <message>
        <source>The server rejected the username or password.</source>
        <translation>Der Server hat den Benutzernamen oder das Passwort abgelehnt.</translation>
    </message>
    <message>
        <source>Could not find a CalDAV account on that server. Check the URL.</source>
        <translation>Auf diesem Server wurde kein CalDAV-Konto gefunden. Prüfen Sie die URL.</translation>
    </message>
    <message>
        <source>The server pointed to %1. Try that address instead.</source>
        <translation>Der Server hat auf %1 verwiesen. Versuchen Sie stattdessen diese Adresse.</translation>
    </message>
    <message>
        <source>Could not reach the server: %1</source>
        <translation>Der Server ist nicht erreichbar: %1</translation>
    </message>
    <message>
        <source>Lost connection during calendar-home-set discovery: %1</source>
        <translation>Verbindung bei der Suche nach dem Kalender-Stammverzeichnis verloren: %1</translation>
    </message>
    <message>
        <source>Server returned HTTP %1 during home-set discovery.</source>
        <translation>Der Server hat bei der Suche nach dem Stammverzeichnis HTTP %1 zurückgegeben.</translation>
    </message>
    <message>
        <source>Lost connection during calendar enumeration: %1</source>
        <translation>Verbindung beim Auflisten der Kalender verloren: %1</translation>
    </message>
    <message>
        <source>Server returned HTTP %1 during calendar enumeration.</source>
        <translation>Der Server hat beim Auflisten der Kalender HTTP %1 zurückgegeben.</translation>
    </message>
    <message>
        <source>No calendars found at the discovered home set.</source>
        <translation>Im gefundenen Stammverzeichnis wurden keine Kalender gefunden.</translation>
    </message>
</context>
<context>
    <name>DateTimePicker</name>
    <message>
        <source>%1 min</source>
        <translation>%1 Min.</translation>
    </message>
    <message>
        <source>%1 hr</source>
        <translation>%1 Std.</translation>
    </message>
    <message>
        <source>%1 hr %2 min</source>
        <translation>%1 Std. %2 Min.</translation>
    </message>
</context>
<context>
    <name>DayTimelineWidget</name>
    <message>
        <source>%1 min</source>
        <translation>%1 Min.</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Velmora Calendar</source>
        <translation>Velmora Calendar</translation>
    </message>
    <message>
        <source>Undid: %1</source>
        <translation>Rückgängig gemacht: %1</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>Import ICS file</source>
        <translation>ICS-Datei importieren</translation>
    </message>
    <message>
        <source>iCalendar files (*.ics);;All files (*)</source>
        <translation>iCalendar-Dateien (*.ics);;Alle Dateien (*)</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>&amp;Ansicht</translation>
    </message>
    <message>
        <source>&amp;Developer</source>
        <translation>&amp;Entwickler</translation>
    </message>
    <message numerus="yes">
        <source>Loaded %n sample row(s).</source>
        <translation>
            <numerusform>%n Beispielzeile geladen.</numerusform>
            <numerusform>%n Beispielzeilen geladen.</numerusform>
        </translation>
    </message>
    <message>
        <source>Clear sample data?</source>
        <translation>Beispieldaten löschen?</translation>
    </message>
    <message>
        <source>Remove the sample calendars, events, and tasks? Your real data is untouched.</source>
        <translation>Die Beispielkalender, -termine und -aufgaben entfernen? Ihre echten Daten bleiben unberührt.</translation>
    </message>
    <message numerus="yes">
        <source>Removed %n sample row(s).</source>
        <translation>
            <numerusform>%n Beispielzeile entfernt.</numerusform>
            <numerusform>%n Beispielzeilen entfernt.</numerusform>
        </translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>Manage filters</source>
        <translation>Filter verwalten</translation>
    </message>
    <message numerus="yes">
        <source>%n account(s) need sign-in</source>
        <translation>
            <numerusform>%n Konto muss sich anmelden</numerusform>
            <numerusform>%n Konten müssen sich anmelden</numerusform>
        </translation>
    </message>
    <message>
        <source>Click to open Calendar Accounts and sign in.</source>
        <translation>Klicken, um Kalenderkonten zu öffnen und sich anzumelden.</translation>
    </message>
    <message numerus="yes">
        <source>%n account(s) need password</source>
        <translation>
            <numerusform>%n Konto braucht ein Passwort</numerusform>
            <numerusform>%n Konten brauchen ein Passwort</numerusform>
        </translation>
    </message>
    <message>
        <source>Click to open Calendar Accounts and re-enter the password.</source>
        <translation>Klicken, um Kalenderkonten zu öffnen und das Passwort erneut einzugeben.</translation>
    </message>
    <message numerus="yes">
        <source>%n account(s) need attention</source>
        <translation>
            <numerusform>%n Konto braucht Aufmerksamkeit</numerusform>
            <numerusform>%n Konten brauchen Aufmerksamkeit</numerusform>
        </translation>
    </message>
    <message>
        <source>Click to open Calendar Accounts and resolve the issues.</source>
        <translation>Klicken, um Kalenderkonten zu öffnen und die Probleme zu beheben.</translation>
    </message>
    <message>
        <source>No filters</source>
        <translation>Keine Filter</translation>
    </message>
    <message numerus="yes">
        <source>%n filter(s) applied</source>
        <translation>
            <numerusform>%n Filter aktiv</numerusform>
            <numerusform>%n Filter aktiv</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n hidden</source>
        <translation>
            <numerusform>%n ausgeblendet</numerusform>
            <numerusform>%n ausgeblendet</numerusform>
        </translation>
    </message>
    <message>
        <source>Disable all filters</source>
        <translation>Alle Filter deaktivieren</translation>
    </message>
    <message>
        <source>Enable all filters</source>
        <translation>Alle Filter aktivieren</translation>
    </message>
    <message>
        <source>Test notification fired</source>
        <translation>Testbenachrichtigung ausgelöst</translation>
    </message>
    <message>
        <source>Re-fetch every event and task from every account, ignoring saved sync tokens. Useful when items look stale or out of date.</source>
        <translation>Lädt alle Termine und Aufgaben aller Konten neu und ignoriert gespeicherte Synchronisierungstoken. Nützlich, wenn Einträge veraltet wirken.</translation>
    </message>
    <message>
        <source>Any unsynced local edits will be discarded in favour of the server&apos;s copy. Pending deletions are preserved.</source>
        <translation>Nicht synchronisierte lokale Änderungen werden zugunsten der Serverkopie verworfen. Ausstehende Löschungen bleiben erhalten.</translation>
    </message>
    <message>
        <source>Heavy accounts may take a minute or two and use more bandwidth than usual.</source>
        <translation>Große Konten können ein bis zwei Minuten dauern und mehr Bandbreite als üblich verbrauchen.</translation>
    </message>
    <message>
        <source>Force full sync?</source>
        <translation>Vollständige Synchronisierung erzwingen?</translation>
    </message>
    <message>
        <source>Quick-add ignored: no calendars configured.</source>
        <translation>Schnelles Hinzufügen ignoriert: keine Kalender eingerichtet.</translation>
    </message>
    <message>
        <source>Added: %1</source>
        <translation>Hinzugefügt: %1</translation>
    </message>
    <message>
        <source>Quick-add refused &quot;%1&quot;: %2</source>
        <translation>Schnell hinzufügen abgelehnt „%1“: %2</translation>
    </message>
    <message>
        <source>Calendar is still running in the system tray. Use File → Quit to exit, or turn off Preferences → Startup → Close to tray.</source>
        <translation>Calendar läuft im Infobereich weiter. Mit Datei → Beenden schließen Sie es, oder schalten Sie Einstellungen → Start → In den Infobereich schließen aus.</translation>
    </message>
    <message>
        <source>No accounts configured</source>
        <translation>Keine Konten eingerichtet</translation>
    </message>
    <message>
        <source>Add a Velmora Calendar account to store calendars on this device, connect Google or Microsoft, or hook up any CalDAV server (Synology, Nextcloud, Radicale, iCloud).</source>
        <translation>Fügen Sie ein Velmora-Calendar-Konto hinzu, um Kalender auf diesem Gerät zu speichern, verbinden Sie Google oder Microsoft oder einen beliebigen CalDAV-Server (Synology, Nextcloud, Radicale, iCloud).</translation>
    </message>
    <message>
        <source>About Velmora Calendar</source>
        <translation>Über Velmora Calendar</translation>
    </message>
    <message>
        <source>Version %1</source>
        <translation>Version %1</translation>
    </message>
    <message>
        <source>A CalDAV-first calendar with client-side filters and Views, the killer feature competitors don&apos;t have.</source>
        <translation>Ein CalDAV-zentrierter Kalender mit clientseitigen Filtern und Ansichten – die Stärke, die der Konkurrenz fehlt.</translation>
    </message>
    <message>
        <source>Built with Qt %2.</source>
        <translation>Erstellt mit Qt %2.</translation>
    </message>
</context>
<context>
    <name>NotificationService</name>
    <message>
        <source>Starting now (%1)</source>
        <translation>Beginnt jetzt (%1)</translation>
    </message>
    <message>
        <source>In %1 minutes (%2)</source>
        <translation>In %1 Minuten (%2)</translation>
    </message>
    <message>
        <source>In %1h (%2)</source>
        <translation>In %1 Std. (%2)</translation>
    </message>
    <message>
        <source>Tomorrow at %1</source>
        <translation>Morgen um %1</translation>
    </message>
    <message>
        <source>Starts today</source>
        <translation>Beginnt heute</translation>
    </message>
    <message>
        <source>Starts soon</source>
        <translation>Beginnt bald</translation>
    </message>
    <message>
        <source>Starts now (%1)</source>
        <translation>Beginnt jetzt (%1)</translation>
    </message>
    <message>
        <source>Starts soon (%1)</source>
        <translation>Beginnt bald (%1)</translation>
    </message>
    <message>
        <source>Due today</source>
        <translation>Heute fällig</translation>
    </message>
    <message>
        <source>Due soon</source>
        <translation>Bald fällig</translation>
    </message>
    <message>
        <source>Due now (%1)</source>
        <translation>Jetzt fällig (%1)</translation>
    </message>
    <message>
        <source>Due soon (%1)</source>
        <translation>Bald fällig (%1)</translation>
    </message>
    <message>
        <source>Reminder</source>
        <translation>Erinnerung</translation>
    </message>
    <message>
        <source>Test reminder</source>
        <translation>Test-Erinnerung</translation>
    </message>
    <message>
        <source>If you can see this, your desktop notifications are wired up correctly. Real reminders look just like this one.</source>
        <translation>Wenn Sie dies sehen, funktionieren Ihre Desktop-Benachrichtigungen. Echte Erinnerungen sehen genauso aus.</translation>
    </message>
</context>
<context>
    <name>ObjectLocation</name>
    <message>
        <source>The calendar has no valid address.</source>
        <translation>Der Kalender hat keine gültige Adresse.</translation>
    </message>
    <message>
        <source>The stored address %1 is not inside the calendar %2.</source>
        <translation>Die gespeicherte Adresse %1 liegt nicht im Kalender %2.</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>No release notes available for %1 %2</source>
        <translation>Keine Versionshinweise für %1 %2 verfügbar</translation>
    </message>
    <message>
        <source>Checking for updates…</source>
        <translation>Suche nach Updates…</translation>
    </message>
    <message>
        <source>%1 is up to date (version %2)</source>
        <translation>%1 ist auf dem neuesten Stand (Version %2)</translation>
    </message>
    <message>
        <source>Update check failed: %1</source>
        <translation>Update-Prüfung fehlgeschlagen: %1</translation>
    </message>
    <message>
        <source>Loading release notes…</source>
        <translation>Versionshinweise werden geladen…</translation>
    </message>
    <message>
        <source>Join Microsoft Teams Meeting</source>
        <translation>An Microsoft Teams-Besprechung teilnehmen</translation>
    </message>
    <message>
        <source>first</source>
        <translation>ersten</translation>
    </message>
    <message>
        <source>second</source>
        <translation>zweiten</translation>
    </message>
    <message>
        <source>third</source>
        <translation>dritten</translation>
    </message>
    <message>
        <source>fourth</source>
        <translation>vierten</translation>
    </message>
    <message>
        <source>fifth</source>
        <translation>fünften</translation>
    </message>
    <message>
        <source>last</source>
        <translation>letzten</translation>
    </message>
    <message>
        <source>second-to-last</source>
        <translation>vorletzten</translation>
    </message>
    <message>
        <source>%1th-from-last</source>
        <translation>%1.-letzten</translation>
    </message>
    <message>
        <source>%1th</source>
        <translation>%1.</translation>
    </message>
    <message>
        <source>%1st</source>
        <translation>%1.</translation>
    </message>
    <message>
        <source>%1nd</source>
        <translation>%1.</translation>
    </message>
    <message>
        <source>%1rd</source>
        <translation>%1.</translation>
    </message>
    <message>
        <source>Repeats daily</source>
        <translation>Wiederholt sich täglich</translation>
    </message>
    <message>
        <source>Every %1 days</source>
        <translation>Alle %1 Tage</translation>
    </message>
    <message>
        <source>Repeats weekly</source>
        <translation>Wiederholt sich wöchentlich</translation>
    </message>
    <message>
        <source>Every %1 weeks</source>
        <translation>Alle %1 Wochen</translation>
    </message>
    <message>
        <source>Repeats monthly</source>
        <translation>Wiederholt sich monatlich</translation>
    </message>
    <message>
        <source>Every %1 months</source>
        <translation>Alle %1 Monate</translation>
    </message>
    <message>
        <source>Repeats yearly</source>
        <translation>Wiederholt sich jährlich</translation>
    </message>
    <message>
        <source>Every %1 years</source>
        <translation>Alle %1 Jahre</translation>
    </message>
    <message>
        <source>Repeats</source>
        <translation>Wiederholt sich</translation>
    </message>
    <message>
        <source>on the %1 %2</source>
        <translation>am %1 %2</translation>
    </message>
    <message>
        <source>on the %1</source>
        <translation>am %1</translation>
    </message>
    <message numerus="yes">
        <source>%n time(s)</source>
        <translation>
            <numerusform>%n Mal</numerusform>
            <numerusform>%n Mal</numerusform>
        </translation>
    </message>
    <message>
        <source>until %1</source>
        <translation>bis %1</translation>
    </message>
    <message>
        <source>At time of event</source>
        <translation>Zum Beginn des Termins</translation>
    </message>
    <message>
        <source>%1 min before</source>
        <translation>%1 Min. vorher</translation>
    </message>
    <message>
        <source>%1 day(s) before</source>
        <translation>%1 Tag(e) vorher</translation>
    </message>
    <message>
        <source>%1 hour(s) before</source>
        <translation>%1 Stunde(n) vorher</translation>
    </message>
</context>
<context>
    <name>QuickAdd</name>
    <message>
        <source>There is nothing to add.</source>
        <translation>Es gibt nichts hinzuzufügen.</translation>
    </message>
    <message>
        <source>The text names a time or date that does not exist.</source>
        <translation>Der Text nennt eine Uhrzeit oder ein Datum, das es nicht gibt.</translation>
    </message>
    <message>
        <source>No calendar can take the item.</source>
        <translation>Kein Kalender kann den Eintrag aufnehmen.</translation>
    </message>
    <message>
        <source>The item could not be saved.</source>
        <translation>Der Eintrag konnte nicht gespeichert werden.</translation>
    </message>
</context>
<context>
    <name>RruleFormat</name>
    <message>
        <source>Mon</source>
        <translation>Mo</translation>
    </message>
    <message>
        <source>Tue</source>
        <translation>Di</translation>
    </message>
    <message>
        <source>Wed</source>
        <translation>Mi</translation>
    </message>
    <message>
        <source>Thu</source>
        <translation>Do</translation>
    </message>
    <message>
        <source>Fri</source>
        <translation>Fr</translation>
    </message>
    <message>
        <source>Sat</source>
        <translation>Sa</translation>
    </message>
    <message>
        <source>Sun</source>
        <translation>So</translation>
    </message>
</context>
<context>
    <name>SingleInstance</name>
    <message>
        <source>The running calendar did not answer; the command was not carried out.</source>
        <translation>Der laufende Kalender hat nicht geantwortet; der Befehl wurde nicht ausgeführt.</translation>
    </message>
    <message>
        <source>The running calendar refused the command.</source>
        <translation>Der laufende Kalender hat den Befehl abgelehnt.</translation>
    </message>
</context>
<context>
    <name>TrayManager</name>
    <message>
        <source>&amp;Show Calendar</source>
        <translation>Kalender &amp;anzeigen</translation>
    </message>
    <message>
        <source>Sync &amp;Now</source>
        <translation>&amp;Jetzt synchronisieren</translation>
    </message>
    <message>
        <source>&amp;Quit</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <source>Velmora Calendar — Last sync failed</source>
        <translation>Velmora Calendar — Letzte Synchronisierung fehlgeschlagen</translation>
    </message>
    <message>
        <source>Velmora Calendar — Sync failed: %1</source>
        <translation>Velmora Calendar — Synchronisierung fehlgeschlagen: %1</translation>
    </message>
    <message>
        <source>Velmora Calendar — No upcoming events</source>
        <translation>Velmora Calendar — Keine anstehenden Termine</translation>
    </message>
    <message>
        <source>Untitled</source>
        <translation>Ohne Titel</translation>
    </message>
    <message>
        <source>today</source>
        <translation>heute</translation>
    </message>
    <message>
        <source>tomorrow</source>
        <translation>morgen</translation>
    </message>
    <message>
        <source>Velmora Calendar — Next: %1 (%2, all day)</source>
        <translation>Velmora Calendar — Als Nächstes: %1 (%2, ganztägig)</translation>
    </message>
    <message>
        <source>at %1</source>
        <translation>um %1</translation>
    </message>
    <message>
        <source>tomorrow at %1</source>
        <translation>morgen um %1</translation>
    </message>
    <message>
        <source>Velmora Calendar — Next: %1 %2</source>
        <translation>Velmora Calendar — Als Nächstes: %1 %2</translation>
    </message>
</context>
<context>
    <name>VelUpdate::UpdateDialog</name>
    <message>
        <source>Update available</source>
        <translation>Update verfügbar</translation>
    </message>
    <message>
        <source>A new version of %1 is available.</source>
        <translation>Eine neue Version von %1 ist verfügbar.</translation>
    </message>
    <message>
        <source>You have version %1. The latest version is %2.</source>
        <translation>Sie haben Version %1. Die neueste Version ist %2.</translation>
    </message>
    <message>
        <source>Loading release notes…</source>
        <translation>Versionshinweise werden geladen…</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>Herunterladen</translation>
    </message>
    <message>
        <source>Later</source>
        <translation>Später</translation>
    </message>
    <message>
        <source>Release notes are not available for this version.</source>
        <translation>Für diese Version gibt es keine Versionshinweise.</translation>
    </message>
</context>
<context>
    <name>VelUpdate::WhatsNewDialog</name>
    <message>
        <source>What&apos;s New in %1 %2</source>
        <translation>Neu in %1 %2</translation>
    </message>
    <message>
        <source>What&apos;s new in %1 %2</source>
        <translation>Neu in %1 %2</translation>
    </message>
    <message>
        <source>You are running version %1</source>
        <translation>Sie verwenden Version %1</translation>
    </message>
    <message>
        <source>Download %1</source>
        <translation>%1 herunterladen</translation>
    </message>
</context>
<context>
    <name>ViewArea</name>
    <message>
        <source>%1 – %2</source>
        <comment>date range</comment>
        <translation>%1 – %2</translation>
    </message>
    <message>
        <source>MMM d</source>
        <comment>first day of a date range within one month</comment>
        <translation>d.</translation>
    </message>
    <message>
        <source>d, yyyy</source>
        <comment>last day of a date range within one month</comment>
        <translation>d. MMM yyyy</translation>
    </message>
    <message>
        <source>MMM d</source>
        <comment>first day of a date range over two months</comment>
        <translation>d. MMM</translation>
    </message>
    <message>
        <source>MMM d, yyyy</source>
        <comment>last day of a date range over two months</comment>
        <translation>d. MMM yyyy</translation>
    </message>
    <message>
        <source>Today</source>
        <translation>Heute</translation>
    </message>
    <message>
        <source>Day</source>
        <translation>Tag</translation>
    </message>
    <message>
        <source>Week</source>
        <translation>Woche</translation>
    </message>
    <message>
        <source>Days</source>
        <translation>Tage</translation>
    </message>
    <message>
        <source>Grid</source>
        <translation>Raster</translation>
    </message>
    <message>
        <source>Month</source>
        <translation>Monat</translation>
    </message>
    <message>
        <source>Year</source>
        <translation>Jahr</translation>
    </message>
    <message>
        <source>Days timeline span — Ctrl+Shift+1..5 for 3 / 5 / 7 / 10 / 14 days</source>
        <translation>Zeitraum der Tagesansicht — Strg+Umschalt+1..5 für 3 / 5 / 7 / 10 / 14 Tage</translation>
    </message>
    <message numerus="yes">
        <source>%n days</source>
        <translation>
            <numerusform>%n Tag</numerusform>
            <numerusform>%n Tage</numerusform>
        </translation>
    </message>
    <message>
        <source>Today · %1</source>
        <translation>Heute · %1</translation>
    </message>
    <message>
        <source>%1d</source>
        <translation>%1 T</translation>
    </message>
    <message>
        <source>All Calendars</source>
        <translation>Alle Kalender</translation>
    </message>
    <message>
        <source>Add Calendar Group…</source>
        <translation>Kalendergruppe hinzufügen…</translation>
    </message>
    <message>
        <source>Edit Current Group…</source>
        <translation>Aktuelle Gruppe bearbeiten…</translation>
    </message>
    <message>
        <source>Delete Current Group</source>
        <translation>Aktuelle Gruppe löschen</translation>
    </message>
    <message>
        <source>Delete group?</source>
        <translation>Gruppe löschen?</translation>
    </message>
    <message>
        <source>Delete &quot;%1&quot;? You can recreate it later.</source>
        <translation>„%1“ löschen? Sie können sie später neu anlegen.</translation>
    </message>
    <message>
        <source>Could not delete the group.</source>
        <translation>Die Gruppe konnte nicht gelöscht werden.</translation>
    </message>
</context>
<context>
    <name>Weather::GeocodingClient</name>
    <message>
        <source>Geocoding returned HTTP %1</source>
        <translation>Die Geokodierung hat HTTP %1 zurückgegeben</translation>
    </message>
</context>
<context>
    <name>Weather::Service</name>
    <message>
        <source>Open-Meteo returned HTTP %1</source>
        <translation>Open-Meteo hat HTTP %1 zurückgegeben</translation>
    </message>
    <message>
        <source>Open-Meteo returned an unreadable forecast.</source>
        <translation>Open-Meteo hat eine unlesbare Vorhersage geliefert.</translation>
    </message>
</context>
<context>
    <name>Webcal</name>
    <message>
        <source>Calendar Subscriptions</source>
        <translation>Kalenderabonnements</translation>
    </message>
</context>
<context>
    <name>Webcal::SyncClient</name>
    <message>
        <source>Invalid subscription URL: %1</source>
        <translation>Ungültige Abonnement-URL: %1</translation>
    </message>
    <message>
        <source>Subscription is larger than %1 MB and was not loaded.</source>
        <translation>Das Abonnement ist größer als %1 MB und wurde nicht geladen.</translation>
    </message>
    <message numerus="yes">
        <source>Subscription fetch failed: the server did not answer within %n seconds.</source>
        <translation>
            <numerusform>Abonnement konnte nicht abgerufen werden: Der Server hat nicht innerhalb von %n Sekunde geantwortet.</numerusform>
            <numerusform>Abonnement konnte nicht abgerufen werden: Der Server hat nicht innerhalb von %n Sekunden geantwortet.</numerusform>
        </translation>
    </message>
    <message>
        <source>Subscription fetch failed (%1): %2</source>
        <translation>Abonnement konnte nicht abgerufen werden (%1): %2</translation>
    </message>
    <message>
        <source>Subscription fetch failed: HTTP %1</source>
        <translation>Abonnement konnte nicht abgerufen werden: HTTP %1</translation>
    </message>
    <message>
        <source>Subscription returned an empty body</source>
        <translation>Das Abonnement hat eine leere Antwort geliefert</translation>
    </message>
    <message>
        <source>Subscription did not return calendar data.</source>
        <translation>Das Abonnement hat keine Kalenderdaten geliefert.</translation>
    </message>
    <message>
        <source>Subscription could not be saved to the calendar database.</source>
        <translation>Das Abonnement konnte nicht in der Kalenderdatenbank gespeichert werden.</translation>
    </message>
</context>
<context>
    <name>WinTrayPopover</name>
    <message>
        <source>Group</source>
        <translation>Gruppe</translation>
    </message>
    <message>
        <source>Add event — e.g. &quot;lunch Thursday 1pm&quot;</source>
        <translation>Termin hinzufügen — z. B. &quot;lunch Thursday 1pm&quot;</translation>
    </message>
    <message>
        <source>Open Calendar</source>
        <translation>Kalender öffnen</translation>
    </message>
    <message>
        <source>Sync Now</source>
        <translation>Jetzt synchronisieren</translation>
    </message>
    <message>
        <source>Preferences</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>(Unnamed)</source>
        <translation>(Unbenannt)</translation>
    </message>
    <message>
        <source>No calendars yet</source>
        <translation>Noch keine Kalender</translation>
    </message>
    <message>
        <source>Untitled</source>
        <translation>Ohne Titel</translation>
    </message>
    <message>
        <source>No upcoming events</source>
        <translation>Keine anstehenden Termine</translation>
    </message>
    <message>
        <source>Nothing scheduled in the next 24 hours.</source>
        <translation>In den nächsten 24 Stunden ist nichts geplant.</translation>
    </message>
    <message>
        <source>Today</source>
        <translation>Heute</translation>
    </message>
    <message>
        <source>  No more events today</source>
        <translation>  Heute keine weiteren Termine</translation>
    </message>
    <message>
        <source>Tomorrow</source>
        <translation>Morgen</translation>
    </message>
    <message>
        <source>  Nothing scheduled</source>
        <translation>  Nichts geplant</translation>
    </message>
    <message>
        <source>All-day</source>
        <translation>Ganztägig</translation>
    </message>
    <message>
        <source>now</source>
        <translation>jetzt</translation>
    </message>
    <message>
        <source>in %1 min</source>
        <translation>in %1 Min.</translation>
    </message>
    <message>
        <source>in %1h %2m</source>
        <translation>in %1 Std. %2 Min.</translation>
    </message>
    <message>
        <source>in %1h</source>
        <translation>in %1 Std.</translation>
    </message>
    <message>
        <source>Today, all day</source>
        <translation>Heute, ganztägig</translation>
    </message>
    <message>
        <source>Tomorrow, all day</source>
        <translation>Morgen, ganztägig</translation>
    </message>
    <message>
        <source>%1 at %2</source>
        <translation>%1 um %2</translation>
    </message>
    <message>
        <source>All Calendars</source>
        <translation>Alle Kalender</translation>
    </message>
    <message>
        <source>Reminder</source>
        <translation>Erinnerung</translation>
    </message>
    <message>
        <source>Task</source>
        <translation>Aufgabe</translation>
    </message>
</context>
<context>
    <name>WindowActions</name>
    <message>
        <source>&amp;New Event…</source>
        <translation>&amp;Neuer Termin…</translation>
    </message>
    <message>
        <source>&amp;Sync Now</source>
        <translation>&amp;Jetzt synchronisieren</translation>
    </message>
    <message>
        <source>Force F&amp;ull Sync…</source>
        <translation>&amp;Vollständige Synchronisierung erzwingen…</translation>
    </message>
    <message>
        <source>Re-pull every event from every account, ignoring sync tokens</source>
        <translation>Alle Termine aller Konten neu abrufen, ohne Synchronisierungstoken</translation>
    </message>
    <message>
        <source>&amp;Import ICS File…</source>
        <translation>ICS-Datei &amp;importieren…</translation>
    </message>
    <message>
        <source>&amp;Quit</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <source>&amp;Preferences…</source>
        <translation>&amp;Einstellungen…</translation>
    </message>
    <message>
        <source>Toggle &amp;Sidebar</source>
        <translation>&amp;Seitenleiste ein/aus</translation>
    </message>
    <message>
        <source>&amp;Compact Density</source>
        <translation>&amp;Kompakte Darstellung</translation>
    </message>
    <message>
        <source>Toggle &amp;Tasks Pane</source>
        <translation>&amp;Aufgabenbereich ein/aus</translation>
    </message>
    <message>
        <source>Toggle &amp;Reminders Pane</source>
        <translation>&amp;Erinnerungsbereich ein/aus</translation>
    </message>
    <message>
        <source>Load Sample &amp;Data</source>
        <translation>Beispiel&amp;daten laden</translation>
    </message>
    <message>
        <source>&amp;Clear Sample Data</source>
        <translation>Beispieldaten &amp;löschen</translation>
    </message>
    <message>
        <source>Send Test &amp;Notification</source>
        <translation>Test&amp;benachrichtigung senden</translation>
    </message>
    <message>
        <source>Fire a sample reminder toast to verify your desktop notification setup.</source>
        <translation>Löst eine Beispielerinnerung aus, um die Desktop-Benachrichtigungen zu prüfen.</translation>
    </message>
    <message>
        <source>&amp;What&apos;s New</source>
        <translation>&amp;Neuigkeiten</translation>
    </message>
    <message>
        <source>Send &amp;Feedback…</source>
        <translation>&amp;Feedback senden…</translation>
    </message>
    <message>
        <source>Check for &amp;Updates…</source>
        <translation>Nach &amp;Updates suchen…</translation>
    </message>
    <message>
        <source>&amp;About Velmora Calendar</source>
        <translation>Ü&amp;ber Velmora Calendar</translation>
    </message>
    <message>
        <source>Show Calendar</source>
        <translation>Kalender anzeigen</translation>
    </message>
    <message>
        <source>Go to Today</source>
        <translation>Zu heute</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Zurück</translation>
    </message>
    <message>
        <source>Forward</source>
        <translation>Vorwärts</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Rückgängig</translation>
    </message>
    <message>
        <source>Next Calendar Group</source>
        <translation>Nächste Kalendergruppe</translation>
    </message>
    <message>
        <source>Previous Calendar Group</source>
        <translation>Vorherige Kalendergruppe</translation>
    </message>
    <message>
        <source>Calendar Group %1</source>
        <translation>Kalendergruppe %1</translation>
    </message>
</context>
</TS>
