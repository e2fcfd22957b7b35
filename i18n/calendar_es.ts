<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es">
<context>
    <name>AccountState</name>
    <message>
        <source>Password missing</source>
        <translation>Falta la contraseña</translation>
    </message>
    <message>
        <source>Sign in required</source>
        <translation>Es necesario iniciar sesión</translation>
    </message>
</context>
<context>
    <name>AllDayStrip</name>
    <message numerus="yes">
        <source>+%n more</source>
        <translation>
            <numerusform>+%n más</numerusform>
            <numerusform>+%n más</numerusform>
        </translation>
    </message>
    <message>
        <source>all-day</source>
        <translation>todo el día</translation>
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
        <translation>Error de base de datos</translation>
    </message>
    <message>
        <source>Failed to initialize the database.

Data directory: %1

Please check file permissions and try again.</source>
        <translation>No se pudo inicializar la base de datos.

Carpeta de datos: %1

Compruebe los permisos de los archivos e inténtelo de nuevo.</translation>
    </message>
    <message>
        <source>The calendar could not open its database.</source>
        <translation>El calendario no pudo abrir su base de datos.</translation>
    </message>
    <message>
        <source>The file calendar.db in %1 is not a calendar database.

Move it away, or point CALENDAR_DATA_DIR at another folder, and start again.</source>
        <translation>El archivo calendar.db de %1 no es una base de datos de calendario.

Muévalo a otro sitio, o indique otra carpeta en CALENDAR_DATA_DIR, y vuelva a iniciar.</translation>
    </message>
    <message>
        <source>The calendar database in %1 is damaged.

Restore calendar.db from a backup, or move it away to start with an empty calendar.</source>
        <translation>La base de datos del calendario de %1 está dañada.

Restaure calendar.db desde una copia de seguridad, o muévalo a otro sitio para empezar con un calendario vacío.</translation>
    </message>
    <message>
        <source>The calendar database in %1 is locked by another program.

Close the other program and start again.</source>
        <translation>Otro programa tiene bloqueada la base de datos del calendario de %1.

Cierre ese programa y vuelva a iniciar.</translation>
    </message>
    <message>
        <source>The calendar database in %1 was written by a newer version of Velmora Calendar.

Install the newer version to open it.</source>
        <translation>La base de datos del calendario de %1 la escribió una versión más reciente de Velmora Calendar.

Instale esa versión para abrirla.</translation>
    </message>
    <message>
        <source>The calendar database in %1 is read-only, so nothing you enter could be saved.

Make the folder and calendar.db writable for your user and start again.</source>
        <translation>La base de datos del calendario de %1 es de solo lectura, así que no se podría guardar nada de lo que introduzca.

Dé permiso de escritura a su usuario sobre la carpeta y calendar.db, y vuelva a iniciar.</translation>
    </message>
    <message>
        <source>The data folder %1 does not exist and could not be created.

Check CALENDAR_DATA_DIR and the rights on the folders above it.</source>
        <translation>La carpeta de datos %1 no existe y no se pudo crear.

Compruebe CALENDAR_DATA_DIR y los permisos de las carpetas superiores.</translation>
    </message>
</context>
<context>
    <name>CalDavClient</name>
    <message>
        <source>Only http:// and https:// addresses can be used.</source>
        <translation>Solo se pueden usar direcciones http:// y https://.</translation>
    </message>
    <message>
        <source>Plain http:// would send your password unencrypted. Use an https:// address.</source>
        <translation>http:// sin cifrar enviaría su contraseña sin protección. Use una dirección https://.</translation>
    </message>
    <message>
        <source>The server&apos;s reply is larger than %1 MB.</source>
        <translation>La respuesta del servidor supera los %1 MB.</translation>
    </message>
    <message numerus="yes">
        <source>The server did not answer within %n seconds.</source>
        <translation>
            <numerusform>El servidor no respondió en %n segundo.</numerusform>
            <numerusform>El servidor no respondió en %n segundos.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>CalDavDiscovery</name>
    <message>
        <source>Enter a CalDAV URL starting with http:// or https://</source>
        <translation>Introduzca una URL de CalDAV que empiece por http:// o https://</translation>
    </message>
    <message>
        <source>The server rejected the username or password.</source>
        <translation>El servidor rechazó el nombre de usuario o la contraseña.</translation>
    </message>
    <message>
        <source>Could not find a CalDAV account on that server. Check the URL.</source>
        <translation>No se encontró ninguna cuenta CalDAV en ese servidor. Compruebe la URL.</translation>
    </message>
    <message>
        <source>The server pointed to %1. Try that address instead.</source>
        <translation>El servidor remitió a %1. Pruebe con esa dirección.</translation>
    </message>
    <message>
        <source>Could not reach the server: %1</source>
        <translation>No se pudo conectar con el servidor: %1</translation>
    </message>
    <message>
        <source>Lost connection during calendar-home-set discovery: %1</source>
        <translation>Se perdió la conexión al buscar el conjunto de inicio de calendarios: %1</translation>
    </message>
    <message>
        <source>Server returned HTTP %1 during home-set discovery.</source>
        <translation>El servidor devolvió HTTP %1 al buscar el conjunto de inicio.</translation>
    </message>
    <message>
        <source>Lost connection during calendar enumeration: %1</source>
        <translation>Se perdió la conexión al enumerar los calendarios: %1</translation>
    </message>
    <message>
        <source>Server returned HTTP %1 during calendar enumeration.</source>
        <translation>El servidor devolvió HTTP %1 al enumerar los calendarios.</translation>
    </message>
    <message>
        <source>No calendars found at the discovered home set.</source>
        <translation>No se encontraron calendarios en el conjunto de inicio encontrado.</translation>
    </message>
</context>
<context>
    <name>DateTimePicker</name>
    <message>
        <source>%1 min</source>
        <translation>%1 min</translation>
    </message>
    <message>
        <source>%1 hr</source>
        <translation>%1 h</translation>
    </message>
    <message>
        <source>%1 hr %2 min</source>
        <translation>%1 h %2 min</translation>
    </message>
</context>
<context>
    <name>DayTimelineWidget</name>
    <message>
        <source>%1 min</source>
        <translation>%1 min</translation>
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
        <translation>Deshecho: %1</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Archivo</translation>
    </message>
    <message>
        <source>Import ICS file</source>
        <translation>Importar archivo ICS</translation>
    </message>
    <message>
        <source>iCalendar files (*.ics);;All files (*)</source>
        <translation>Archivos iCalendar (*.ics);;Todos los archivos (*)</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>&amp;Ver</translation>
    </message>
    <message>
        <source>&amp;Developer</source>
        <translation>&amp;Desarrollador</translation>
    </message>
    <message numerus="yes">
        <source>Loaded %n sample row(s).</source>
        <translation>
            <numerusform>Cargada %n fila de ejemplo.</numerusform>
            <numerusform>Cargadas %n filas de ejemplo.</numerusform>
        </translation>
    </message>
    <message>
        <source>Clear sample data?</source>
        <translation>¿Borrar los datos de ejemplo?</translation>
    </message>
    <message>
        <source>Remove the sample calendars, events, and tasks? Your real data is untouched.</source>
        <translation>¿Quitar los calendarios, eventos y tareas de ejemplo? Tus datos reales no se tocan.</translation>
    </message>
    <message numerus="yes">
        <source>Removed %n sample row(s).</source>
        <translation>
            <numerusform>Eliminada %n fila de ejemplo.</numerusform>
            <numerusform>Eliminadas %n filas de ejemplo.</numerusform>
        </translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>Ay&amp;uda</translation>
    </message>
    <message>
        <source>Manage filters</source>
        <translation>Gestionar filtros</translation>
    </message>
    <message numerus="yes">
        <source>%n account(s) need sign-in</source>
        <translation>
            <numerusform>%n cuenta necesita iniciar sesión</numerusform>
            <numerusform>%n cuentas necesitan iniciar sesión</numerusform>
        </translation>
    </message>
    <message>
        <source>Click to open Calendar Accounts and sign in.</source>
        <translation>Haz clic para abrir Cuentas de calendario e iniciar sesión.</translation>
    </message>
    <message numerus="yes">
        <source>%n account(s) need password</source>
        <translation>
            <numerusform>%n cuenta necesita contraseña</numerusform>
            <numerusform>%n cuentas necesitan contraseña</numerusform>
        </translation>
    </message>
    <message>
        <source>Click to open Calendar Accounts and re-enter the password.</source>
        <translation>Haz clic para abrir Cuentas de calendario y volver a escribir la contraseña.</translation>
    </message>
    <message numerus="yes">
        <source>%n account(s) need attention</source>
        <translation>
            <numerusform>%n cuenta requiere atención</numerusform>
            <numerusform>%n cuentas requieren atención</numerusform>
        </translation>
    </message>
    <message>
        <source>Click to open Calendar Accounts and resolve the issues.</source>
        <translation>Haz clic para abrir Cuentas de calendario y resolver los problemas.</translation>
    </message>
    <message>
        <source>No filters</source>
        <translation>Sin filtros</translation>
    </message>
    <message numerus="yes">
        <source>%n filter(s) applied</source>
        <translation>
            <numerusform>%n filtro aplicado</numerusform>
            <numerusform>%n filtros aplicados</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n hidden</source>
        <translation>
            <numerusform>%n oculto</numerusform>
            <numerusform>%n ocultos</numerusform>
        </translation>
    </message>
    <message>
        <source>Disable all filters</source>
        <translation>Desactivar todos los filtros</translation>
    </message>
    <message>
        <source>Enable all filters</source>
        <translation>Activar todos los filtros</translation>
    </message>
    <message>
        <source>Test notification fired</source>
        <translation>Notificación de prueba enviada</translation>
    </message>
    <message>
        <source>Re-fetch every event and task from every account, ignoring saved sync tokens. Useful when items look stale or out of date.</source>
        <translation>Vuelve a descargar todos los eventos y tareas de todas las cuentas, sin tener en cuenta los tokens de sincronización guardados. Útil cuando los elementos parecen obsoletos o desactualizados.</translation>
    </message>
    <message>
        <source>Any unsynced local edits will be discarded in favour of the server&apos;s copy. Pending deletions are preserved.</source>
        <translation>Los cambios locales sin sincronizar se descartarán en favor de la copia del servidor. Las eliminaciones pendientes se conservan.</translation>
    </message>
    <message>
        <source>Heavy accounts may take a minute or two and use more bandwidth than usual.</source>
        <translation>Las cuentas grandes pueden tardar uno o dos minutos y usar más ancho de banda de lo habitual.</translation>
    </message>
    <message>
        <source>Force full sync?</source>
        <translation>¿Forzar sincronización completa?</translation>
    </message>
    <message>
        <source>Quick-add ignored: no calendars configured.</source>
        <translation>Adición rápida ignorada: no hay calendarios configurados.</translation>
    </message>
    <message>
        <source>Added: %1</source>
        <translation>Añadido: %1</translation>
    </message>
    <message>
        <source>Quick-add refused &quot;%1&quot;: %2</source>
        <translation>Adición rápida rechazada «%1»: %2</translation>
    </message>
    <message>
        <source>Calendar is still running in the system tray. Use File → Quit to exit, or turn off Preferences → Startup → Close to tray.</source>
        <translation>Calendar sigue ejecutándose en la bandeja del sistema. Usa Archivo → Salir para cerrarlo, o desactiva Preferencias → Inicio → Cerrar a la bandeja.</translation>
    </message>
    <message>
        <source>No accounts configured</source>
        <translation>No hay cuentas configuradas</translation>
    </message>
    <message>
        <source>Add a Velmora Calendar account to store calendars on this device, connect Google or Microsoft, or hook up any CalDAV server (Synology, Nextcloud, Radicale, iCloud).</source>
        <translation>Añade una cuenta de Velmora Calendar para guardar calendarios en este dispositivo, conecta Google o Microsoft, o enlaza cualquier servidor CalDAV (Synology, Nextcloud, Radicale, iCloud).</translation>
    </message>
    <message>
        <source>About Velmora Calendar</source>
        <translation>Acerca de Velmora Calendar</translation>
    </message>
    <message>
        <source>Version %1</source>
        <translation>Versión %1</translation>
    </message>
    <message>
        <source>A CalDAV-first calendar with client-side filters and Views, the killer feature competitors don&apos;t have.</source>
        <translation>Un calendario centrado en CalDAV con filtros y vistas en el cliente, la función estrella que la competencia no tiene.</translation>
    </message>
    <message>
        <source>Built with Qt %2.</source>
        <translation>Creado con Qt %2.</translation>
    </message>
</context>
<context>
    <name>NotificationService</name>
    <message>
        <source>Starting now (%1)</source>
        <translation>Empieza ahora (%1)</translation>
    </message>
    <message>
        <source>In %1 minutes (%2)</source>
        <translation>En %1 minutos (%2)</translation>
    </message>
    <message>
        <source>In %1h (%2)</source>
        <translation>En %1 h (%2)</translation>
    </message>
    <message>
        <source>Tomorrow at %1</source>
        <translation>Mañana a las %1</translation>
    </message>
    <message>
        <source>Starts today</source>
        <translation>Empieza hoy</translation>
    </message>
    <message>
        <source>Starts soon</source>
        <translation>Empieza pronto</translation>
    </message>
    <message>
        <source>Starts now (%1)</source>
        <translation>Empieza ahora (%1)</translation>
    </message>
    <message>
        <source>Starts soon (%1)</source>
        <translation>Empieza pronto (%1)</translation>
    </message>
    <message>
        <source>Due today</source>
        <translation>Vence hoy</translation>
    </message>
    <message>
        <source>Due soon</source>
        <translation>Vence pronto</translation>
    </message>
    <message>
        <source>Due now (%1)</source>
        <translation>Vence ahora (%1)</translation>
    </message>
    <message>
        <source>Due soon (%1)</source>
        <translation>Vence pronto (%1)</translation>
    </message>
    <message>
        <source>Reminder</source>
        <translation>Recordatorio</translation>
    </message>
    <message>
        <source>Test reminder</source>
        <translation>Recordatorio de prueba</translation>
    </message>
    <message>
        <source>If you can see this, your desktop notifications are wired up correctly. Real reminders look just like this one.</source>
        <translation>Si ve esto, las notificaciones de escritorio funcionan correctamente. Los recordatorios reales tienen este mismo aspecto.</translation>
    </message>
</context>
<context>
    <name>ObjectLocation</name>
    <message>
        <source>The calendar has no valid address.</source>
        <translation>El calendario no tiene una dirección válida.</translation>
    </message>
    <message>
        <source>The stored address %1 is not inside the calendar %2.</source>
        <translation>La dirección guardada %1 no está dentro del calendario %2.</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>No release notes available for %1 %2</source>
        <translation>No hay notas de la versión para %1 %2</translation>
    </message>
    <message>
        <source>Checking for updates…</source>
        <translation>Buscando actualizaciones…</translation>
    </message>
    <message>
        <source>%1 is up to date (version %2)</source>
        <translation>%1 está actualizado (versión %2)</translation>
    </message>
    <message>
        <source>Update check failed: %1</source>
        <translation>La búsqueda de actualizaciones falló: %1</translation>
    </message>
    <message>
        <source>Loading release notes…</source>
        <translation>Cargando notas de la versión…</translation>
    </message>
    <message>
        <source>Join Microsoft Teams Meeting</source>
        <translation>Unirse a la reunión de Microsoft Teams</translation>
    </message>
    <message>
        <source>first</source>
        <translation>primer</translation>
    </message>
    <message>
        <source>second</source>
        <translation>segundo</translation>
    </message>
    <message>
        <source>third</source>
        <translation>tercer</translation>
    </message>
    <message>
        <source>fourth</source>
        <translation>cuarto</translation>
    </message>
    <message>
        <source>fifth</source>
        <translation>quinto</translation>
    </message>
    <message>
        <source>last</source>
        <translation>último</translation>
    </message>
    <message>
        <source>second-to-last</source>
        <translation>penúltimo</translation>
    </message>
    <message>
        <source>%1th-from-last</source>
        <translation>%1.º desde el final</translation>
    </message>
    <message>
        <source>%1th</source>
        <translation>%1</translation>
    </message>
    <message>
        <source>%1st</source>
        <translation>%1</translation>
    </message>
    <message>
        <source>%1nd</source>
        <translation>%1</translation>
    </message>
    <message>
        <source>%1rd</source>
        <translation>%1</translation>
    </message>
    <message>
        <source>Repeats daily</source>
        <translation>Se repite cada día</translation>
    </message>
    <message>
        <source>Every %1 days</source>
        <translation>Cada %1 días</translation>
    </message>
    <message>
        <source>Repeats weekly</source>
        <translation>Se repite cada semana</translation>
    </message>
    <message>
        <source>Every %1 weeks</source>
        <translation>Cada %1 semanas</translation>
    </message>
    <message>
        <source>Repeats monthly</source>
        <translation>Se repite cada mes</translation>
    </message>
    <message>
        <source>Every %1 months</source>
        <translation>Cada %1 meses</translation>
    </message>
    <message>
        <source>Repeats yearly</source>
        <translation>Se repite cada año</translation>
    </message>
    <message>
        <source>Every %1 years</source>
        <translation>Cada %1 años</translation>
    </message>
    <message>
        <source>Repeats</source>
        <translation>Se repite</translation>
    </message>
    <message>
        <source>on the %1 %2</source>
        <translation>el %1 %2</translation>
    </message>
    <message>
        <source>on the %1</source>
        <translation>el día %1</translation>
    </message>
    <message numerus="yes">
        <source>%n time(s)</source>
        <translation>
            <numerusform>%n vez</numerusform>
            <numerusform>%n veces</numerusform>
        </translation>
    </message>
    <message>
        <source>until %1</source>
        <translation>hasta el %1</translation>
    </message>
    <message>
        <source>At time of event</source>
        <translation>A la hora del evento</translation>
    </message>
    <message>
        <source>%1 min before</source>
        <translation>%1 min antes</translation>
    </message>
    <message>
        <source>%1 day(s) before</source>
        <translation>%1 día(s) antes</translation>
    </message>
    <message>
        <source>%1 hour(s) before</source>
        <translation>%1 hora(s) antes</translation>
    </message>
</context>
<context>
    <name>QuickAdd</name>
    <message>
        <source>There is nothing to add.</source>
        <translation>No hay nada que añadir.</translation>
    </message>
    <message>
        <source>The text names a time or date that does not exist.</source>
        <translation>El texto indica una hora o fecha que no existe.</translation>
    </message>
    <message>
        <source>No calendar can take the item.</source>
        <translation>Ningún calendario puede recibir el elemento.</translation>
    </message>
    <message>
        <source>The item could not be saved.</source>
        <translation>No se pudo guardar el elemento.</translation>
    </message>
</context>
<context>
    <name>RruleFormat</name>
    <message>
        <source>Mon</source>
        <translation>lun</translation>
    </message>
    <message>
        <source>Tue</source>
        <translation>mar</translation>
    </message>
    <message>
        <source>Wed</source>
        <translation>mié</translation>
    </message>
    <message>
        <source>Thu</source>
        <translation>jue</translation>
    </message>
    <message>
        <source>Fri</source>
        <translation>vie</translation>
    </message>
    <message>
        <source>Sat</source>
        <translation>sáb</translation>
    </message>
    <message>
        <source>Sun</source>
        <translation>dom</translation>
    </message>
</context>
<context>
    <name>SingleInstance</name>
    <message>
        <source>The running calendar did not answer; the command was not carried out.</source>
        <translation>El calendario en ejecución no respondió; la orden no se llevó a cabo.</translation>
    </message>
    <message>
        <source>The running calendar refused the command.</source>
        <translation>El calendario en ejecución rechazó la orden.</translation>
    </message>
</context>
<context>
    <name>TrayManager</name>
    <message>
        <source>&amp;Show Calendar</source>
        <translation>&amp;Mostrar calendario</translation>
    </message>
    <message>
        <source>Sync &amp;Now</source>
        <translation>Sincronizar &amp;ahora</translation>
    </message>
    <message>
        <source>&amp;Quit</source>
        <translation>&amp;Salir</translation>
    </message>
    <message>
        <source>Velmora Calendar — Last sync failed</source>
        <translation>Velmora Calendar — La última sincronización falló</translation>
    </message>
    <message>
        <source>Velmora Calendar — Sync failed: %1</source>
        <translation>Velmora Calendar — Error de sincronización: %1</translation>
    </message>
    <message>
        <source>Velmora Calendar — No upcoming events</source>
        <translation>Velmora Calendar — No hay próximos eventos</translation>
    </message>
    <message>
        <source>Untitled</source>
        <translation>Sin título</translation>
    </message>
    <message>
        <source>today</source>
        <translation>hoy</translation>
    </message>
    <message>
        <source>tomorrow</source>
        <translation>mañana</translation>
    </message>
    <message>
        <source>Velmora Calendar — Next: %1 (%2, all day)</source>
        <translation>Velmora Calendar — Siguiente: %1 (%2, todo el día)</translation>
    </message>
    <message>
        <source>at %1</source>
        <translation>a las %1</translation>
    </message>
    <message>
        <source>tomorrow at %1</source>
        <translation>mañana a las %1</translation>
    </message>
    <message>
        <source>Velmora Calendar — Next: %1 %2</source>
        <translation>Velmora Calendar — Siguiente: %1 %2</translation>
    </message>
</context>
<context>
    <name>VelUpdate::UpdateDialog</name>
    <message>
        <source>Update available</source>
        <translation>Actualización disponible</translation>
    </message>
    <message>
        <source>A new version of %1 is available.</source>
        <translation>Hay una nueva versión de %1 disponible.</translation>
    </message>
    <message>
        <source>You have version %1. The latest version is %2.</source>
        <translation>Tiene la versión %1. La última versión es %2.</translation>
    </message>
    <message>
        <source>Loading release notes…</source>
        <translation>Cargando notas de la versión…</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>Descargar</translation>
    </message>
    <message>
        <source>Later</source>
        <translation>Más tarde</translation>
    </message>
    <message>
        <source>Release notes are not available for this version.</source>
        <translation>Las notas de la versión no están disponibles para esta versión.</translation>
    </message>
</context>
<context>
    <name>VelUpdate::WhatsNewDialog</name>
    <message>
        <source>What&apos;s New in %1 %2</source>
        <translation>Novedades de %1 %2</translation>
    </message>
    <message>
        <source>What&apos;s new in %1 %2</source>
        <translation>Novedades de %1 %2</translation>
    </message>
    <message>
        <source>You are running version %1</source>
        <translation>Está usando la versión %1</translation>
    </message>
    <message>
        <source>Download %1</source>
        <translation>Descargar %1</translation>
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
        <translation>d</translation>
    </message>
    <message>
        <source>d, yyyy</source>
        <comment>last day of a date range within one month</comment>
        <translation>d MMM yyyy</translation>
    </message>
    <message>
        <source>MMM d</source>
        <comment>first day of a date range over two months</comment>
        <translation>d MMM</translation>
    </message>
    <message>
        <source>MMM d, yyyy</source>
        <comment>last day of a date range over two months</comment>
        <translation>d MMM yyyy</translation>
    </message>
    <message>
        <source>Today</source>
        <translation>Hoy</translation>
    </message>
    <message>
        <source>Day</source>
        <translation>Día</translation>
    </message>
    <message>
        <source>Week</source>
        <translation>Semana</translation>
    </message>
    <message>
        <source>Days</source>
        <translation>Días</translation>
    </message>
    <message>
        <source>Grid</source>
        <translation>Cuadrícula</translation>
    </message>
    <message>
        <source>Month</source>
        <translation>Mes</translation>
    </message>
    <message>
        <source>Year</source>
        <translation>Año</translation>
    </message>
    <message>
        <source>Days timeline span — Ctrl+Shift+1..5 for 3 / 5 / 7 / 10 / 14 days</source>
        <translation>Intervalo de la vista de días — Ctrl+Mayús+1..5 para 3 / 5 / 7 / 10 / 14 días</translation>
    </message>
    <message numerus="yes">
        <source>%n days</source>
        <translation>
            <numerusform>%n día</numerusform>
            <numerusform>%n días</numerusform>
        </translation>
    </message>
    <message>
        <source>Today · %1</source>
        <translation>Hoy · %1</translation>
    </message>
    <message>
        <source>%1d</source>
        <translation>%1 d</translation>
    </message>
    <message>
        <source>All Calendars</source>
        <translation>Todos los calendarios</translation>
    </message>
    <message>
        <source>Add Calendar Group…</source>
        <translation>Añadir grupo de calendarios…</translation>
    </message>
    <message>
        <source>Edit Current Group…</source>
        <translation>Editar grupo actual…</translation>
    </message>
    <message>
        <source>Delete Current Group</source>
        <translation>Eliminar grupo actual</translation>
    </message>
    <message>
        <source>Delete group?</source>
        <translation>¿Eliminar grupo?</translation>
    </message>
    <message>
        <source>Delete &quot;%1&quot;? You can recreate it later.</source>
        <translation>¿Eliminar «%1»? Puede volver a crearlo más tarde.</translation>
    </message>
    <message>
        <source>Could not delete the group.</source>
        <translation>No se pudo eliminar el grupo.</translation>
    </message>
</context>
<context>
    <name>Weather::GeocodingClient</name>
    <message>
        <source>Geocoding returned HTTP %1</source>
        <translation>La geocodificación devolvió HTTP %1</translation>
    </message>
</context>
<context>
    <name>Weather::Service</name>
    <message>
        <source>Open-Meteo returned HTTP %1</source>
        <translation>Open-Meteo devolvió HTTP %1</translation>
    </message>
    <message>
        <source>Open-Meteo returned an unreadable forecast.</source>
        <translation>Open-Meteo devolvió un pronóstico ilegible.</translation>
    </message>
</context>
<context>
    <name>Webcal</name>
    <message>
        <source>Calendar Subscriptions</source>
        <translation>Suscripciones de calendario</translation>
    </message>
</context>
<context>
    <name>Webcal::SyncClient</name>
    <message>
        <source>Invalid subscription URL: %1</source>
        <translation>URL de suscripción no válida: %1</translation>
    </message>
    <message>
        <source>Subscription is larger than %1 MB and was not loaded.</source>
        <translation>La suscripción ocupa más de %1 MB y no se ha cargado.</translation>
    </message>
    <message numerus="yes">
        <source>Subscription fetch failed: the server did not answer within %n seconds.</source>
        <translation>
            <numerusform>No se pudo obtener la suscripción: el servidor no respondió en %n segundo.</numerusform>
            <numerusform>No se pudo obtener la suscripción: el servidor no respondió en %n segundos.</numerusform>
        </translation>
    </message>
    <message>
        <source>Subscription fetch failed (%1): %2</source>
        <translation>No se pudo obtener la suscripción (%1): %2</translation>
    </message>
    <message>
        <source>Subscription fetch failed: HTTP %1</source>
        <translation>No se pudo obtener la suscripción: HTTP %1</translation>
    </message>
    <message>
        <source>Subscription returned an empty body</source>
        <translation>La suscripción devolvió una respuesta vacía</translation>
    </message>
    <message>
        <source>Subscription did not return calendar data.</source>
        <translation>La suscripción no devolvió datos de calendario.</translation>
    </message>
    <message>
        <source>Subscription could not be saved to the calendar database.</source>
        <translation>No se pudo guardar la suscripción en la base de datos del calendario.</translation>
    </message>
</context>
<context>
    <name>WinTrayPopover</name>
    <message>
        <source>Group</source>
        <translation>Grupo</translation>
    </message>
    <message>
        <source>Add event — e.g. &quot;lunch Thursday 1pm&quot;</source>
        <translation>Añadir evento — p. ej. &quot;lunch Thursday 1pm&quot;</translation>
    </message>
    <message>
        <source>Open Calendar</source>
        <translation>Abrir calendario</translation>
    </message>
    <message>
        <source>Sync Now</source>
        <translation>Sincronizar ahora</translation>
    </message>
    <message>
        <source>Preferences</source>
        <translation>Preferencias</translation>
    </message>
    <message>
        <source>(Unnamed)</source>
        <translation>(Sin nombre)</translation>
    </message>
    <message>
        <source>No calendars yet</source>
        <translation>Aún no hay calendarios</translation>
    </message>
    <message>
        <source>Untitled</source>
        <translation>Sin título</translation>
    </message>
    <message>
        <source>No upcoming events</source>
        <translation>No hay próximos eventos</translation>
    </message>
    <message>
        <source>Nothing scheduled in the next 24 hours.</source>
        <translation>Nada programado en las próximas 24 horas.</translation>
    </message>
    <message>
        <source>Today</source>
        <translation>Hoy</translation>
    </message>
    <message>
        <source>  No more events today</source>
        <translation>  No hay más eventos hoy</translation>
    </message>
    <message>
        <source>Tomorrow</source>
        <translation>Mañana</translation>
    </message>
    <message>
        <source>  Nothing scheduled</source>
        <translation>  Nada programado</translation>
    </message>
    <message>
        <source>All-day</source>
        <translation>Todo el día</translation>
    </message>
    <message>
        <source>now</source>
        <translation>ahora</translation>
    </message>
    <message>
        <source>in %1 min</source>
        <translation>en %1 min</translation>
    </message>
    <message>
        <source>in %1h %2m</source>
        <translation>en %1 h %2 min</translation>
    </message>
    <message>
        <source>in %1h</source>
        <translation>en %1 h</translation>
    </message>
    <message>
        <source>Today, all day</source>
        <translation>Hoy, todo el día</translation>
    </message>
    <message>
        <source>Tomorrow, all day</source>
        <translation>Mañana, todo el día</translation>
    </message>
    <message>
        <source>%1 at %2</source>
        <translation>%1 a las %2</translation>
    </message>
    <message>
        <source>All Calendars</source>
        <translation>Todos los calendarios</translation>
    </message>
    <message>
        <source>Reminder</source>
        <translation>Recordatorio</translation>
    </message>
    <message>
        <source>Task</source>
        <translation>Tarea</translation>
    </message>
</context>
<context>
    <name>WindowActions</name>
    <message>
        <source>&amp;New Event…</source>
        <translation>&amp;Nuevo evento…</translation>
    </message>
    <message>
        <source>&amp;Sync Now</source>
        <translation>&amp;Sincronizar ahora</translation>
    </message>
    <message>
        <source>Force F&amp;ull Sync…</source>
        <translation>Forzar sincronización &amp;completa…</translation>
    </message>
    <message>
        <source>Re-pull every event from every account, ignoring sync tokens</source>
        <translation>Vuelve a traer todos los eventos de todas las cuentas, sin tener en cuenta los tokens de sincronización</translation>
    </message>
    <message>
        <source>&amp;Import ICS File…</source>
        <translation>&amp;Importar archivo ICS…</translation>
    </message>
    <message>
        <source>&amp;Quit</source>
        <translation>&amp;Salir</translation>
    </message>
    <message>
        <source>&amp;Preferences…</source>
        <translation>&amp;Preferencias…</translation>
    </message>
    <message>
        <source>Toggle &amp;Sidebar</source>
        <translation>Mostrar u ocultar barra &amp;lateral</translation>
    </message>
    <message>
        <source>&amp;Compact Density</source>
        <translation>Densidad &amp;compacta</translation>
    </message>
    <message>
        <source>Toggle &amp;Tasks Pane</source>
        <translation>Mostrar u ocultar panel de &amp;tareas</translation>
    </message>
    <message>
        <source>Toggle &amp;Reminders Pane</source>
        <translation>Mostrar u ocultar panel de &amp;recordatorios</translation>
    </message>
    <message>
        <source>Load Sample &amp;Data</source>
        <translation>Cargar &amp;datos de ejemplo</translation>
    </message>
    <message>
        <source>&amp;Clear Sample Data</source>
        <translation>&amp;Borrar datos de ejemplo</translation>
    </message>
    <message>
        <source>Send Test &amp;Notification</source>
        <translation>Enviar &amp;notificación de prueba</translation>
    </message>
    <message>
        <source>Fire a sample reminder toast to verify your desktop notification setup.</source>
        <translation>Lanza un recordatorio de ejemplo para comprobar la configuración de notificaciones del escritorio.</translation>
    </message>
    <message>
        <source>&amp;What&apos;s New</source>
        <translation>&amp;Novedades</translation>
    </message>
    <message>
        <source>Send &amp;Feedback…</source>
        <translation>Enviar &amp;comentarios…</translation>
    </message>
    <message>
        <source>Check for &amp;Updates…</source>
        <translation>Buscar &amp;actualizaciones…</translation>
    </message>
    <message>
        <source>&amp;About Velmora Calendar</source>
        <translation>&amp;Acerca de Velmora Calendar</translation>
    </message>
    <message>
        <source>Show Calendar</source>
        <translation>Mostrar calendario</translation>
    </message>
    <message>
        <source>Go to Today</source>
        <translation>Ir a hoy</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Atrás</translation>
    </message>
    <message>
        <source>Forward</source>
        <translation>Adelante</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Deshacer</translation>
    </message>
    <message>
        <source>Next Calendar Group</source>
        <translation>Siguiente grupo de calendarios</translation>
    </message>
    <message>
        <source>Previous Calendar Group</source>
        <translation>Grupo de calendarios anterior</translation>
    </message>
    <message>
        <source>Calendar Group %1</source>
        <translation>Grupo de calendarios %1</translation>
    </message>
</context>
</TS>
