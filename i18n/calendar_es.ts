<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es">
<context>
    <name>AccountFormDialog</name>
    <message>
        <source>Zoho Calendar</source>
        <translation>Zoho Calendar</translation>
    </message>
    <message>
        <source>Use your Zoho password, or an app-specific password if 2FA is enabled. Generate one at Zoho Account &gt; Security &gt; App Passwords.</source>
        <translation>Usa tu contraseña de Zoho o, si tienes activada la verificación en dos pasos, una contraseña específica de aplicación. Genérala en Zoho Account &gt; Security &gt; App Passwords.</translation>
    </message>
    <message>
        <source>iCloud</source>
        <translation>iCloud</translation>
    </message>
    <message>
        <source>iCloud requires an app-specific password. Generate one at %1 &gt; Sign-In and Security &gt; App-Specific Passwords.</source>
        <translation>iCloud requiere una contraseña específica de aplicación. Genérala en %1 &gt; Inicio de sesión y seguridad &gt; Contraseñas específicas de aplicaciones.</translation>
    </message>
    <message>
        <source>CalDAV</source>
        <translation>CalDAV</translation>
    </message>
    <message>
        <source>Google Calendar</source>
        <translation>Google Calendar</translation>
    </message>
    <message>
        <source>Microsoft Outlook</source>
        <translation>Microsoft Outlook</translation>
    </message>
    <message>
        <source>Velmora</source>
        <translation>Velmora</translation>
    </message>
    <message>
        <source>Webcal Subscription</source>
        <translation>Suscripción Webcal</translation>
    </message>
    <message>
        <source>Manual only</source>
        <translation>Solo manual</translation>
    </message>
    <message>
        <source>Every 5 minutes</source>
        <translation>Cada 5 minutos</translation>
    </message>
    <message>
        <source>Every 15 minutes</source>
        <translation>Cada 15 minutos</translation>
    </message>
    <message>
        <source>Every 30 minutes</source>
        <translation>Cada 30 minutos</translation>
    </message>
    <message>
        <source>Every hour</source>
        <translation>Cada hora</translation>
    </message>
    <message>
        <source>Every 4 hours</source>
        <translation>Cada 4 horas</translation>
    </message>
    <message>
        <source>Once a day</source>
        <translation>Una vez al día</translation>
    </message>
    <message numerus="yes">
        <source>Every %n minute(s)</source>
        <translation>
            <numerusform>Cada %n minuto</numerusform>
            <numerusform>Cada %n minutos</numerusform>
        </translation>
    </message>
    <message>
        <source>Edit Account</source>
        <translation>Editar cuenta</translation>
    </message>
    <message>
        <source>Provider:</source>
        <translation>Proveedor:</translation>
    </message>
    <message>
        <source>Account name</source>
        <translation>Nombre de la cuenta</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Nombre</translation>
    </message>
    <message>
        <source>Server URL</source>
        <translation>URL del servidor</translation>
    </message>
    <message>
        <source>Username</source>
        <translation>Usuario</translation>
    </message>
    <message>
        <source>(unchanged, type to replace)</source>
        <translation>(sin cambios, escribe para reemplazarla)</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Contraseña</translation>
    </message>
    <message>
        <source>App password</source>
        <translation>Contraseña de aplicación</translation>
    </message>
    <message>
        <source>Allow unencrypted connection (http)</source>
        <translation>Permitir conexión sin cifrar (http)</translation>
    </message>
    <message>
        <source>This server does not use encryption. Untick to refuse sending your password over plain http.</source>
        <translation>Este servidor no usa cifrado. Desmarca la casilla para no enviar tu contraseña por http sin cifrar.</translation>
    </message>
    <message>
        <source>Sync interval</source>
        <translation>Intervalo de sincronización</translation>
    </message>
    <message>
        <source>The password is stored in your platform&apos;s secure credential store, not in the app&apos;s database.</source>
        <translation>La contraseña se guarda en el almacén seguro de credenciales del sistema, no en la base de datos de la aplicación.</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Guardar</translation>
    </message>
    <message>
        <source>Missing field</source>
        <translation>Falta un campo</translation>
    </message>
    <message>
        <source>Account name is required.</source>
        <translation>El nombre de la cuenta es obligatorio.</translation>
    </message>
    <message>
        <source>Server URL and username are required.</source>
        <translation>La URL del servidor y el usuario son obligatorios.</translation>
    </message>
    <message>
        <source>Database Error</source>
        <translation>Error de base de datos</translation>
    </message>
    <message>
        <source>Could not save the account.</source>
        <translation>No se pudo guardar la cuenta.</translation>
    </message>
    <message>
        <source>Password not stored</source>
        <translation>Contraseña no guardada</translation>
    </message>
    <message>
        <source>(reading the system keyring…)</source>
        <translation>(leyendo el llavero del sistema…)</translation>
    </message>
    <message>
        <source>(the system keyring is locked; type to replace)</source>
        <translation>(el llavero del sistema está bloqueado; escriba para reemplazar)</translation>
    </message>
    <message>
        <source>(the system keyring did not answer; type to replace)</source>
        <translation>(el llavero del sistema no respondió; escriba para reemplazar)</translation>
    </message>
    <message>
        <source>(no system keyring is available to keep it)</source>
        <translation>(no hay ningún llavero del sistema para guardarla)</translation>
    </message>
    <message>
        <source>Invalid server URL</source>
        <translation>URL del servidor no válida</translation>
    </message>
    <message>
        <source>Enter the server&apos;s address with its host name, such as https://dav.example.com/dav/.</source>
        <translation>Introduce la dirección del servidor con su nombre de host, por ejemplo https://dav.example.com/dav/.</translation>
    </message>
    <message>
        <source>Account removed</source>
        <translation>Cuenta eliminada</translation>
    </message>
    <message>
        <source>This account was removed while the form was open. Nothing was saved.</source>
        <translation>Esta cuenta se eliminó mientras el formulario estaba abierto. No se guardó nada.</translation>
    </message>
    <message>
        <source>Some calendars of this account are on %1, not on the server you entered. Your password will be sent there too. Continue?</source>
        <translation>Algunos calendarios de esta cuenta están en %1, no en el servidor que ha indicado. Su contraseña también se enviará allí. ¿Continuar?</translation>
    </message>
    <message>
        <source>Nothing was sent to %1.</source>
        <translation>No se envió nada a %1.</translation>
    </message>
    <message>
        <source>%1 The account was not changed.</source>
        <translation>%1 La cuenta no se ha modificado.</translation>
    </message>
    <message>
        <source>name</source>
        <translation>nombre</translation>
    </message>
    <message>
        <source>server URL</source>
        <translation>URL del servidor</translation>
    </message>
    <message>
        <source>username</source>
        <translation>nombre de usuario</translation>
    </message>
    <message>
        <source>calendar home</source>
        <translation>carpeta de calendarios</translation>
    </message>
    <message>
        <source>principal address</source>
        <translation>dirección principal</translation>
    </message>
    <message>
        <source>sync interval</source>
        <translation>intervalo de sincronización</translation>
    </message>
    <message>
        <source>color</source>
        <translation>color</translation>
    </message>
    <message>
        <source>sync setting</source>
        <translation>ajuste de sincronización</translation>
    </message>
    <message>
        <source>state</source>
        <translation>estado</translation>
    </message>
    <message>
        <source>trusted certificate</source>
        <translation>certificado de confianza</translation>
    </message>
    <message>
        <source>password</source>
        <translation>contraseña</translation>
    </message>
    <message>
        <source>Changed elsewhere</source>
        <translation>Cambiado en otro lugar</translation>
    </message>
    <message>
        <source>While this form was open, the %1 of this account changed elsewhere (by a sync or another device). Save your changes over them?</source>
        <translation>Mientras este formulario estaba abierto, %1 de esta cuenta cambió en otro lugar (por una sincronización u otro dispositivo). ¿Guardar sus cambios encima?</translation>
    </message>
    <message>
        <source>Nothing was saved. The form now shows what was changed elsewhere.</source>
        <translation>No se guardó nada. El formulario muestra ahora lo que se cambió en otro lugar.</translation>
    </message>
    <message>
        <source>While this form was open, this account&apos;s username or stored password changed elsewhere, so the stored password is not sent to the new server. Type the password for the new server to save. The account was not changed.</source>
        <translation>Mientras este formulario estaba abierto, el nombre de usuario o la contraseña guardada de esta cuenta cambiaron en otro lugar, por lo que la contraseña guardada no se envía al nuevo servidor. Escriba la contraseña del nuevo servidor para guardar. La cuenta no se ha cambiado.</translation>
    </message>
    <message>
        <source>While this form was open, the %1 of this account changed elsewhere (by a sync or another device). The password you typed is for %2 on %3, as this form shows. Save that address with your password? No keeps the address changed elsewhere and does not store your password.</source>
        <translation>Mientras este formulario estaba abierto, %1 de esta cuenta cambió en otro lugar (por una sincronización u otro dispositivo). La contraseña que escribió es para %2 en %3, como muestra este formulario. ¿Guardar esa dirección con su contraseña? «No» mantiene la dirección cambiada en otro lugar y no guarda su contraseña.</translation>
    </message>
</context>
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
    <message>
        <source>Confirm connection</source>
        <translation>Confirmar conexión</translation>
    </message>
    <message>
        <source>Removed on another device</source>
        <translation>Eliminada en otro dispositivo</translation>
    </message>
</context>
<context>
    <name>AgendaEventRow</name>
    <message>
        <source>All-day</source>
        <translation>Todo el día</translation>
    </message>
    <message>
        <source>(Untitled)</source>
        <translation>(Sin título)</translation>
    </message>
    <message>
        <source>until</source>
        <comment>above the end time of an event that began the day before</comment>
        <translation>hasta</translation>
    </message>
    <message>
        <source>%1 %2</source>
        <comment>on one line: &quot;until&quot; (%1) and the end time (%2) of an event that began the day before</comment>
        <translation>%1 %2</translation>
    </message>
</context>
<context>
    <name>AgendaListWidget</name>
    <message>
        <source>No upcoming events</source>
        <translation>No hay eventos próximos</translation>
    </message>
    <message>
        <source>Today</source>
        <translation>Hoy</translation>
    </message>
    <message>
        <source>Tomorrow</source>
        <translation>Mañana</translation>
    </message>
    <message>
        <source>Edit…</source>
        <translation>Editar…</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Eliminar</translation>
    </message>
    <message>
        <source>Edit filter &quot;%1&quot;…</source>
        <translation>Editar filtro «%1»…</translation>
    </message>
    <message>
        <source>Create Filter from Event…</source>
        <translation>Crear filtro a partir del evento…</translation>
    </message>
    <message>
        <source>Mark Incomplete</source>
        <translation>Marcar como pendiente</translation>
    </message>
    <message>
        <source>Mark Complete</source>
        <translation>Marcar como completada</translation>
    </message>
    <message>
        <source>Delete task?</source>
        <translation>¿Eliminar tarea?</translation>
    </message>
    <message>
        <source>Delete &quot;%1&quot;? This cannot be undone.</source>
        <translation>¿Eliminar «%1»? No se puede deshacer.</translation>
    </message>
</context>
<context>
    <name>AgendaTaskRow</name>
    <message>
        <source>(Untitled)</source>
        <translation>(Sin título)</translation>
    </message>
    <message>
        <source>Overdue</source>
        <translation>Vencida</translation>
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
    <message>
        <source>The calendar needs a display for its window, and none is set (DISPLAY, WAYLAND_DISPLAY).
Start it from a desktop session, or set DISPLAY to a running X server, for example one started with Xvfb.</source>
        <translation>El calendario necesita una pantalla para su ventana y no hay ninguna definida (DISPLAY, WAYLAND_DISPLAY).
Inícielo desde una sesión de escritorio o defina DISPLAY con un servidor X en marcha, por ejemplo uno iniciado con Xvfb.</translation>
    </message>
    <message>
        <source>The calendar needs a display for its window, and the display %1 could not be reached (no X server answers there, or it does not let this user in).
Start it from a desktop session, or set DISPLAY to a running X server, for example one started with Xvfb.</source>
        <translation>El calendario necesita una pantalla para su ventana y no se pudo acceder a la pantalla %1 (ningún servidor X responde allí o no deja entrar a este usuario).
Inícielo desde una sesión de escritorio o asigne a DISPLAY un servidor X en funcionamiento, por ejemplo uno iniciado con Xvfb.</translation>
    </message>
</context>
<context>
    <name>CalDavAccess</name>
    <message>
        <source>Certificate refused: the server&apos;s certificate was not trusted, so nothing was sent to it.</source>
        <translation>Certificado rechazado: no se confió en el certificado del servidor, así que no se le envió nada.</translation>
    </message>
    <message>
        <source>The password could not be stored: no system keyring (Secret Service) is available. Set one up, or start it, and save again.</source>
        <translation>No se pudo guardar la contraseña: no hay ningún llavero del sistema (Secret Service) disponible. Configure uno, o inícielo, y guarde de nuevo.</translation>
    </message>
    <message>
        <source>The password could not be stored: the system keyring did not answer. Save again once it answers.</source>
        <translation>No se pudo guardar la contraseña: el llavero del sistema no respondió. Guarde de nuevo cuando responda.</translation>
    </message>
    <message>
        <source>The password could not be stored: the system keyring refused it (it may be locked). Unlock it and save again.</source>
        <translation>No se pudo guardar la contraseña: el llavero del sistema la rechazó (puede estar bloqueado). Desbloquéelo y guarde de nuevo.</translation>
    </message>
    <message>
        <source>The account no longer exists.</source>
        <translation>La cuenta ya no existe.</translation>
    </message>
    <message>
        <source>The account changed while its password was read, so nothing was sent to the server. Try again.</source>
        <translation>La cuenta cambió mientras se leía su contraseña, así que no se envió nada al servidor. Inténtelo de nuevo.</translation>
    </message>
    <message>
        <source>The password could not be read: the system keyring did not answer. Try again once it answers.</source>
        <translation>No se pudo leer la contraseña: el llavero del sistema no respondió. Inténtelo de nuevo cuando responda.</translation>
    </message>
    <message>
        <source>The password could not be read: the system keyring is locked. Unlock it and try again.</source>
        <translation>No se pudo leer la contraseña: el llavero del sistema está bloqueado. Desbloquéelo e inténtelo de nuevo.</translation>
    </message>
    <message>
        <source>The password could not be read: no system keyring (Secret Service) is available. Set one up, or start it, and enter the password again.</source>
        <translation>No se pudo leer la contraseña: no hay ningún llavero del sistema (Secret Service) disponible. Configure uno, o inícielo, y vuelva a introducir la contraseña.</translation>
    </message>
</context>
<context>
    <name>CalDavCertificateDialog</name>
    <message>
        <source>Untrusted certificate</source>
        <translation>Certificado no fiable</translation>
    </message>
    <message>
        <source>Trust this certificate?</source>
        <translation>¿Confiar en este certificado?</translation>
    </message>
    <message>
        <source>%1:%2 presented a TLS certificate that doesn&apos;t chain to a trusted root. Review it before trusting it, anyone with this fingerprint can impersonate the server.</source>
        <translation>%1:%2 presentó un certificado TLS que no enlaza con una raíz de confianza. Revísalo antes de confiar en él: cualquiera con esta huella puede suplantar al servidor.</translation>
    </message>
    <message>
        <source>(unknown)</source>
        <translation>(desconocido)</translation>
    </message>
    <message>
        <source>Subject</source>
        <translation>Sujeto</translation>
    </message>
    <message>
        <source>Issuer</source>
        <translation>Emisor</translation>
    </message>
    <message>
        <source>Valid from</source>
        <translation>Válido desde</translation>
    </message>
    <message>
        <source>Valid until</source>
        <translation>Válido hasta</translation>
    </message>
    <message>
        <source>Name matches host</source>
        <translation>El nombre coincide con el servidor</translation>
    </message>
    <message>
        <source>No, issued for another name</source>
        <translation>No, emitido para otro nombre</translation>
    </message>
    <message>
        <source>Yes, issued for %1</source>
        <translation>Sí, emitido para %1</translation>
    </message>
    <message>
        <source>SHA-256</source>
        <translation>SHA-256</translation>
    </message>
    <message>
        <source>Errors</source>
        <translation>Errores</translation>
    </message>
    <message>
        <source>Only trust this certificate if you control the server and recognize the fingerprint. Trusting a malicious certificate gives attackers full access to your calendar data.</source>
        <translation>Confía en este certificado solo si controlas el servidor y reconoces la huella. Confiar en un certificado malicioso da a los atacantes acceso total a los datos de tu calendario.</translation>
    </message>
    <message>
        <source>Trust certificate</source>
        <translation>Confiar en el certificado</translation>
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
    <message>
        <source>The server sent an unusable ETag.</source>
        <translation>El servidor envió un ETag inservible.</translation>
    </message>
    <message numerus="yes">
        <source>The server did not finish its reply within %n seconds.</source>
        <translation>
            <numerusform>El servidor no terminó su respuesta en %n segundo.</numerusform>
            <numerusform>El servidor no terminó su respuesta en %n segundos.</numerusform>
        </translation>
    </message>
    <message>
        <source>The server&apos;s reply could not be decompressed.</source>
        <translation>No se pudo descomprimir la respuesta del servidor.</translation>
    </message>
    <message>
        <source>Nothing was sent to %1: the account&apos;s password goes only to its own server.</source>
        <translation>No se envió nada a %1: la contraseña de la cuenta solo se envía a su propio servidor.</translation>
    </message>
</context>
<context>
    <name>CalDavConnectionDialog</name>
    <message>
        <source>Add CalDAV Server</source>
        <translation>Añadir servidor CalDAV</translation>
    </message>
    <message>
        <source>Connect to a CalDAV server (Radicale, Baikal, Nextcloud, iCloud, Fastmail, Zoho, ...). Enter the server URL or your account URL, discovery will find your calendars from there.</source>
        <translation>Conéctate a un servidor CalDAV (Radicale, Baikal, Nextcloud, iCloud, Fastmail, Zoho...). Introduce la URL del servidor o de tu cuenta; la búsqueda encontrará tus calendarios a partir de ahí.</translation>
    </message>
    <message>
        <source>Your username or email</source>
        <translation>Tu usuario o correo</translation>
    </message>
    <message>
        <source>e.g. Work Nextcloud</source>
        <translation>p. ej. Nextcloud del trabajo</translation>
    </message>
    <message>
        <source>&amp;Server URL:</source>
        <translation>URL del &amp;servidor:</translation>
    </message>
    <message>
        <source>&amp;Username:</source>
        <translation>&amp;Usuario:</translation>
    </message>
    <message>
        <source>&amp;Password:</source>
        <translation>&amp;Contraseña:</translation>
    </message>
    <message>
        <source>&amp;Account name:</source>
        <translation>Nombre de la &amp;cuenta:</translation>
    </message>
    <message>
        <source>Discover Calendars</source>
        <translation>Buscar calendarios</translation>
    </message>
    <message>
        <source>Add Calendars</source>
        <translation>Añadir calendarios</translation>
    </message>
    <message>
        <source>Enter the server URL and your username first.</source>
        <translation>Introduce primero la URL del servidor y tu usuario.</translation>
    </message>
    <message>
        <source>Unencrypted connection</source>
        <translation>Conexión sin cifrar</translation>
    </message>
    <message>
        <source>This server does not use encryption. Your password and calendar data would travel over the network readable by anyone on the way. Connect anyway?</source>
        <translation>Este servidor no usa cifrado. Tu contraseña y los datos del calendario viajarían por la red legibles para cualquiera en el camino. ¿Conectar de todos modos?</translation>
    </message>
    <message>
        <source>Connection cancelled. Use an https:// address.</source>
        <translation>Conexión cancelada. Usa una dirección https://.</translation>
    </message>
    <message>
        <source>Connecting…</source>
        <translation>Conectando…</translation>
    </message>
    <message numerus="yes">
        <source>Found %n calendar(s). Pick which to add.</source>
        <translation>
            <numerusform>Se encontró %n calendario. Elige cuáles añadir.</numerusform>
            <numerusform>Se encontraron %n calendarios. Elige cuáles añadir.</numerusform>
        </translation>
    </message>
    <message>
        <source>Certificate trusted. Retrying…</source>
        <translation>Certificado aceptado. Reintentando…</translation>
    </message>
    <message>
        <source>Connection cancelled, certificate not trusted.</source>
        <translation>Conexión cancelada: certificado no aceptado.</translation>
    </message>
    <message>
        <source>Cancelled.</source>
        <translation>Cancelado.</translation>
    </message>
    <message>
        <source>Discover first</source>
        <translation>Busca primero</translation>
    </message>
    <message>
        <source>Click &quot;Discover Calendars&quot; before saving.</source>
        <translation>Pulsa «Buscar calendarios» antes de guardar.</translation>
    </message>
    <message>
        <source>Pick at least one</source>
        <translation>Elige al menos uno</translation>
    </message>
    <message>
        <source>Select one or more calendars to add.</source>
        <translation>Selecciona uno o más calendarios para añadir.</translation>
    </message>
    <message>
        <source>Already added</source>
        <translation>Ya añadido</translation>
    </message>
    <message>
        <source>This server is already added as &quot;%1&quot;. Its calendars are already available — no need to add it again.</source>
        <translation>Este servidor ya está añadido como «%1». Sus calendarios ya están disponibles; no hace falta añadirlo otra vez.</translation>
    </message>
    <message>
        <source>CalDAV (%1)</source>
        <translation>CalDAV (%1)</translation>
    </message>
    <message>
        <source>Database Error</source>
        <translation>Error de base de datos</translation>
    </message>
    <message>
        <source>Could not save the account.</source>
        <translation>No se pudo guardar la cuenta.</translation>
    </message>
    <message>
        <source>%1 (on %2)</source>
        <translation>%1 (en %2)</translation>
    </message>
    <message>
        <source>Calendars on another server</source>
        <translation>Calendarios en otro servidor</translation>
    </message>
    <message>
        <source>Some of the chosen calendars are on %1, not on the server you entered. Your password will be sent there too. Add them?</source>
        <translation>Algunos de los calendarios elegidos están en %1, no en el servidor que introdujo. Su contraseña también se enviará allí. ¿Añadirlos?</translation>
    </message>
    <message>
        <source>The calendars of this account are on %1, not on the server you entered. Your password will be sent there too. Continue?</source>
        <translation>Los calendarios de esta cuenta están en %1, no en el servidor que introdujo. Su contraseña también se enviará allí. ¿Continuar?</translation>
    </message>
    <message>
        <source>Storing the password…</source>
        <translation>Guardando la contraseña…</translation>
    </message>
    <message>
        <source>Password not stored</source>
        <translation>Contraseña no guardada</translation>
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
    <message>
        <source>Your calendars are on another server, %1, which has not been confirmed for this account.</source>
        <translation>Sus calendarios están en otro servidor, %1, que no se ha confirmado para esta cuenta.</translation>
    </message>
</context>
<context>
    <name>CalDavSyncClient</name>
    <message>
        <source>Network error: %1</source>
        <translation>Error de red: %1</translation>
    </message>
    <message>
        <source>Server returned HTTP %1 during ctag check</source>
        <translation>El servidor devolvió HTTP %1 al comprobar el ctag</translation>
    </message>
    <message>
        <source>The server&apos;s reply could not be read.</source>
        <translation>No se pudo leer la respuesta del servidor.</translation>
    </message>
    <message>
        <source>Server returned HTTP %1</source>
        <translation>El servidor devolvió HTTP %1</translation>
    </message>
    <message>
        <source>The calendar could not be saved.</source>
        <translation>No se pudo guardar el calendario.</translation>
    </message>
    <message>
        <source>Push error: %1</source>
        <translation>Error al enviar: %1</translation>
    </message>
    <message>
        <source>Server returned HTTP %1 pushing &quot;%2&quot;</source>
        <translation>El servidor devolvió HTTP %1 al enviar «%2»</translation>
    </message>
    <message>
        <source>Network error during task pull: %1</source>
        <translation>Error de red al recibir las tareas: %1</translation>
    </message>
    <message>
        <source>&quot;%1&quot; was moved to your local task list: this calendar does not accept tasks. Task support has been turned off for it.</source>
        <translation>«%1» se movió a su lista de tareas local: este calendario no acepta tareas. Se ha desactivado el uso de tareas en él.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; was rejected: this calendar does not accept tasks. Task support has been turned off for it.</source>
        <translation>«%1» fue rechazada: este calendario no acepta tareas. Se ha desactivado el uso de tareas en él.</translation>
    </message>
    <message>
        <source>The server&apos;s certificate is not the one trusted for this account, so &quot;%1&quot; was not synced. Review the certificate in Calendar Accounts: choose &quot;Refresh calendars&quot; in the account&apos;s menu.</source>
        <translation>El certificado del servidor no es el de confianza para esta cuenta, así que «%1» no se sincronizó. Revise el certificado en Cuentas de calendario: elija «Actualizar calendarios» en el menú de la cuenta.</translation>
    </message>
    <message>
        <source>1 change on the server was replaced by yours</source>
        <translation>1 cambio en el servidor fue sustituido por el suyo</translation>
    </message>
    <message>
        <source>%1 changes on the server were replaced by yours</source>
        <translation>%1 cambios en el servidor fueron sustituidos por los suyos</translation>
    </message>
    <message numerus="yes">
        <source>%n event(s) on the server could not be read; they were left as they were.</source>
        <translation>
            <numerusform>No se pudo leer %n evento del servidor; se dejó como estaba.</numerusform>
            <numerusform>No se pudieron leer %n eventos del servidor; se dejaron como estaban.</numerusform>
        </translation>
    </message>
    <message>
        <source>&quot;%1&quot; was changed on the server, so it was not deleted.</source>
        <translation>«%1» se cambió en el servidor, así que no se eliminó.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; was deleted on the server; your changes put it back.</source>
        <translation>«%1» se eliminó en el servidor; sus cambios lo restauraron.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; was not sent: %2</source>
        <translation>«%1» no se envió: %2</translation>
    </message>
    <message>
        <source>The server&apos;s reply nests its elements more than %1 levels deep and was not read.</source>
        <translation>La respuesta del servidor anida sus elementos a más de %1 niveles de profundidad y no se leyó.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; was not sent: it changed on the server again during the sync.</source>
        <translation>«%1» no se envió: volvió a cambiar en el servidor durante la sincronización.</translation>
    </message>
    <message>
        <source>The server says &quot;%1&quot; moved to another host, %2. The move was not followed, so nothing was sent there.</source>
        <translation>El servidor dice que «%1» se trasladó a otro host, %2. No se siguió el traslado, así que no se envió nada allí.</translation>
    </message>
</context>
<context>
    <name>CalendarChanges</name>
    <message>
        <source>Deleted &quot;%1&quot;</source>
        <translation>Se eliminó «%1»</translation>
    </message>
    <message>
        <source>Resized &quot;%1&quot;</source>
        <translation>Se cambió la duración de «%1»</translation>
    </message>
    <message>
        <source>Moved &quot;%1&quot;</source>
        <translation>Se movió «%1»</translation>
    </message>
    <message>
        <source>Couldn&apos;t undo: &quot;%1&quot; was changed elsewhere since, so it stays as it is.</source>
        <translation>No se pudo deshacer: «%1» se cambió en otro lugar desde entonces, así que se queda como está.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is a read-only calendar: its events can&apos;t be changed or deleted here.</source>
        <translation>«%1» es un calendario de solo lectura: sus eventos no se pueden cambiar ni eliminar aquí.</translation>
    </message>
    <message>
        <source>Couldn&apos;t undo: the calendar of &quot;%1&quot; was removed, so it stays as it is.</source>
        <translation>No se pudo deshacer: el calendario de &quot;%1&quot; se eliminó, así que queda como está.</translation>
    </message>
    <message>
        <source>Couldn&apos;t undo: &quot;%1&quot; could not be stored, so it stays as it is.</source>
        <translation>No se pudo deshacer: &quot;%1&quot; no se pudo guardar, así que queda como está.</translation>
    </message>
</context>
<context>
    <name>CalendarCheckList</name>
    <message>
        <source>%1 (hidden)</source>
        <translation>%1 (oculto)</translation>
    </message>
</context>
<context>
    <name>CalendarFormDialog</name>
    <message>
        <source>Add Calendar</source>
        <translation>Añadir calendario</translation>
    </message>
    <message>
        <source>Add Calendar to %1</source>
        <translation>Añadir calendario a %1</translation>
    </message>
    <message>
        <source>Edit Calendar</source>
        <translation>Editar calendario</translation>
    </message>
    <message>
        <source>Create a calendar stored on this device.</source>
        <translation>Crea un calendario guardado en este dispositivo.</translation>
    </message>
    <message>
        <source>Create a new calendar on the CalDAV server. The server must allow MKCALENDAR for your user; if it refuses, the calendar will not be created.</source>
        <translation>Crea un calendario nuevo en el servidor CalDAV. El servidor debe permitir MKCALENDAR a tu usuario; si lo rechaza, el calendario no se creará.</translation>
    </message>
    <message>
        <source>e.g. Personal, Work, Family</source>
        <translation>p. ej. Personal, Trabajo, Familia</translation>
    </message>
    <message>
        <source>&amp;Name:</source>
        <translation>&amp;Nombre:</translation>
    </message>
    <message>
        <source>&amp;Color:</source>
        <translation>&amp;Color:</translation>
    </message>
    <message>
        <source>Allow tasks on this calendar</source>
        <translation>Permitir tareas en este calendario</translation>
    </message>
    <message>
        <source>Store tasks here even if the server doesn&apos;t advertise task support. Enable only if your provider (such as Fastmail) accepts tasks.</source>
        <translation>Guarda tareas aquí aunque el servidor no anuncie compatibilidad con tareas. Actívalo solo si tu proveedor (como Fastmail) acepta tareas.</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Guardar</translation>
    </message>
    <message>
        <source>Create</source>
        <translation>Crear</translation>
    </message>
    <message>
        <source>Cancelled.</source>
        <translation>Cancelado.</translation>
    </message>
    <message>
        <source>Name required</source>
        <translation>Nombre obligatorio</translation>
    </message>
    <message>
        <source>Please enter a name for the calendar.</source>
        <translation>Escribe un nombre para el calendario.</translation>
    </message>
    <message>
        <source>Database Error</source>
        <translation>Error de base de datos</translation>
    </message>
    <message>
        <source>Could not create the local account row.</source>
        <translation>No se pudo crear la cuenta local.</translation>
    </message>
    <message>
        <source>Could not save the calendar.</source>
        <translation>No se pudo guardar el calendario.</translation>
    </message>
    <message>
        <source>Missing password</source>
        <translation>Falta la contraseña</translation>
    </message>
    <message>
        <source>No saved password for this account. Edit the account first to re-enter your credentials.</source>
        <translation>No hay ninguna contraseña guardada para esta cuenta. Edita primero la cuenta para volver a introducir tus credenciales.</translation>
    </message>
    <message>
        <source>Creating calendar on server…</source>
        <translation>Creando el calendario en el servidor…</translation>
    </message>
    <message>
        <source>Network error: %1</source>
        <translation>Error de red: %1</translation>
    </message>
    <message>
        <source>Server refused (HTTP %1). Your account may not have permission to create calendars on this server.</source>
        <translation>El servidor lo rechazó (HTTP %1). Es posible que tu cuenta no tenga permiso para crear calendarios en este servidor.</translation>
    </message>
    <message>
        <source>Server returned success but the new calendar isn&apos;t reachable. This server may not support MKCALENDAR.</source>
        <translation>El servidor indicó éxito, pero no se puede acceder al calendario nuevo. Es posible que este servidor no admita MKCALENDAR.</translation>
    </message>
    <message>
        <source>Created on server, but couldn&apos;t save locally. Run sync to recover.</source>
        <translation>Se creó en el servidor, pero no se pudo guardar localmente. Sincroniza para recuperarlo.</translation>
    </message>
    <message>
        <source>Account missing</source>
        <translation>Falta la cuenta</translation>
    </message>
    <message>
        <source>Could not find the parent account.</source>
        <translation>No se encontró la cuenta a la que pertenece.</translation>
    </message>
    <message>
        <source>Saving changes to server…</source>
        <translation>Guardando los cambios en el servidor…</translation>
    </message>
    <message>
        <source>Server refused (HTTP %1). You may not have permission to rename or recolour this calendar.</source>
        <translation>El servidor lo rechazó (HTTP %1). Es posible que no tengas permiso para cambiar el nombre o el color de este calendario.</translation>
    </message>
    <message>
        <source>Saved on server, but couldn&apos;t update locally.</source>
        <translation>Se guardó en el servidor, pero no se pudo actualizar localmente.</translation>
    </message>
    <message>
        <source>Checking whether this calendar accepts tasks…</source>
        <translation>Comprobando si este calendario acepta tareas…</translation>
    </message>
    <message>
        <source>Couldn&apos;t verify task support: %1</source>
        <translation>No se pudo comprobar la compatibilidad con tareas: %1</translation>
    </message>
    <message>
        <source>This calendar does not accept tasks (server returned HTTP %1).</source>
        <translation>Este calendario no acepta tareas (el servidor devolvió HTTP %1).</translation>
    </message>
    <message>
        <source>Pick a calendar color</source>
        <translation>Elige un color para el calendario</translation>
    </message>
    <message>
        <source>Reading the password from the system keyring…</source>
        <translation>Leyendo la contraseña del llavero del sistema…</translation>
    </message>
    <message>
        <source>name</source>
        <translation>nombre</translation>
    </message>
    <message>
        <source>color</source>
        <translation>color</translation>
    </message>
    <message>
        <source>task setting</source>
        <translation>ajuste de tareas</translation>
    </message>
    <message>
        <source>Changed elsewhere</source>
        <translation>Cambiado en otro lugar</translation>
    </message>
    <message>
        <source>While this form was open, the %1 of this calendar changed elsewhere (by a sync or another device). Save your changes over them?</source>
        <translation>Mientras este formulario estaba abierto, %1 de este calendario cambió en otro lugar (por una sincronización u otro dispositivo). ¿Guardar sus cambios encima?</translation>
    </message>
    <message>
        <source>Nothing was saved. The form now shows the calendar as it is stored.</source>
        <translation>No se guardó nada. El formulario muestra ahora el calendario tal como está guardado.</translation>
    </message>
</context>
<context>
    <name>CommandPalette</name>
    <message>
        <source>Find an event or run a command — today, goto, view, new, resync…</source>
        <translation>Busca un evento o ejecuta una orden — today, goto, view, new, resync…</translation>
    </message>
    <message>
        <source>today</source>
        <translation>today</translation>
    </message>
    <message>
        <source>Snap the calendar to today</source>
        <translation>Llevar el calendario a hoy</translation>
    </message>
    <message>
        <source>goto YYYY-MM-DD</source>
        <translation>goto AAAA-MM-DD</translation>
    </message>
    <message>
        <source>Jump to a specific date in Day view</source>
        <translation>Ir a una fecha concreta en la vista de día</translation>
    </message>
    <message>
        <source>view &lt;mode|name&gt;</source>
        <translation>view &lt;modo|nombre&gt;</translation>
    </message>
    <message>
        <source>Switch view mode (day/week/grid/month/year) or active calendar group</source>
        <translation>Cambiar el modo de vista (day/week/grid/month/year) o el grupo de calendarios activo</translation>
    </message>
    <message>
        <source>new &lt;event description&gt;</source>
        <translation>new &lt;descripción del evento&gt;</translation>
    </message>
    <message>
        <source>Quick-add an event using the NL parser</source>
        <translation>Añadir rápido un evento escrito en lenguaje natural</translation>
    </message>
    <message>
        <source>resync</source>
        <translation>resync</translation>
    </message>
    <message>
        <source>Pull + push every CalDAV calendar</source>
        <translation>Traer y enviar todos los calendarios CalDAV</translation>
    </message>
    <message>
        <source>notifytest</source>
        <translation>notifytest</translation>
    </message>
    <message>
        <source>Fire a test tray notification (verifies the pipeline)</source>
        <translation>Lanzar una notificación de prueba (comprueba la cadena)</translation>
    </message>
    <message>
        <source>day</source>
        <translation>day</translation>
    </message>
    <message>
        <source>Switch to Day view</source>
        <translation>Cambiar a la vista de día</translation>
    </message>
    <message>
        <source>week</source>
        <translation>week</translation>
    </message>
    <message>
        <source>Switch to Week view (locale-bracketed 7 days)</source>
        <translation>Cambiar a la vista de semana (7 días según la configuración regional)</translation>
    </message>
    <message>
        <source>days</source>
        <translation>days</translation>
    </message>
    <message>
        <source>Switch to Days view (sliding window)</source>
        <translation>Cambiar a la vista de días (ventana móvil)</translation>
    </message>
    <message>
        <source>grid</source>
        <translation>grid</translation>
    </message>
    <message>
        <source>Switch to Grid view</source>
        <translation>Cambiar a la vista de cuadrícula</translation>
    </message>
    <message>
        <source>month</source>
        <translation>month</translation>
    </message>
    <message>
        <source>Switch to Month view</source>
        <translation>Cambiar a la vista de mes</translation>
    </message>
    <message>
        <source>year</source>
        <translation>year</translation>
    </message>
    <message>
        <source>Switch to Year view</source>
        <translation>Cambiar a la vista de año</translation>
    </message>
    <message>
        <source>3day</source>
        <translation>3day</translation>
    </message>
    <message>
        <source>Days view, 3-day sliding window</source>
        <translation>Vista de días, ventana móvil de 3 días</translation>
    </message>
    <message>
        <source>5day</source>
        <translation>5day</translation>
    </message>
    <message>
        <source>Days view, 5-day sliding window</source>
        <translation>Vista de días, ventana móvil de 5 días</translation>
    </message>
    <message>
        <source>10day</source>
        <translation>10day</translation>
    </message>
    <message>
        <source>Days view, 10-day medium-term horizon</source>
        <translation>Vista de días, horizonte a medio plazo de 10 días</translation>
    </message>
    <message>
        <source>14day</source>
        <translation>14day</translation>
    </message>
    <message>
        <source>Days view, 14-day fortnight horizon</source>
        <translation>Vista de días, horizonte quincenal de 14 días</translation>
    </message>
    <message>
        <source>%1   —   %2</source>
        <translation>%1   —   %2</translation>
    </message>
    <message>
        <source>(Untitled)</source>
        <translation>(Sin título)</translation>
    </message>
    <message>
        <source>all-day</source>
        <translation>todo el día</translation>
    </message>
    <message>
        <source>Event: %1   —   %2 · %3</source>
        <translation>Evento: %1   —   %2 · %3</translation>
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
    <name>DetachedAgendaWindow</name>
    <message>
        <source>Agenda — Velmora Calendar</source>
        <translation>Agenda — Velmora Calendar</translation>
    </message>
</context>
<context>
    <name>DetachedRemindersWindow</name>
    <message>
        <source>Reminders — Velmora Calendar</source>
        <translation>Recordatorios — Velmora Calendar</translation>
    </message>
</context>
<context>
    <name>DetachedTasksWindow</name>
    <message>
        <source>Tasks — Velmora Calendar</source>
        <translation>Tareas — Velmora Calendar</translation>
    </message>
</context>
<context>
    <name>EventActions</name>
    <message>
        <source>Edit…</source>
        <translation>Editar…</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Eliminar</translation>
    </message>
    <message>
        <source>Edit filter &quot;%1&quot;…</source>
        <translation>Editar filtro «%1»…</translation>
    </message>
    <message>
        <source>Create Filter from Event…</source>
        <translation>Crear filtro a partir del evento…</translation>
    </message>
    <message>
        <source>Delete event?</source>
        <translation>¿Eliminar el evento?</translation>
    </message>
    <message>
        <source>Delete &quot;%1&quot;? You can undo with %2.</source>
        <translation>¿Eliminar «%1»? Puede deshacerlo con %2.</translation>
    </message>
    <message>
        <source>Event</source>
        <translation>Evento</translation>
    </message>
    <message>
        <source>Can&apos;t delete event</source>
        <translation>No se puede eliminar el evento</translation>
    </message>
</context>
<context>
    <name>EventDetailsPopover</name>
    <message>
        <source>Unknown calendar</source>
        <translation>Calendario desconocido</translation>
    </message>
    <message>
        <source>Couldn&apos;t save the change — see log.</source>
        <translation>No se pudo guardar el cambio; consulte el registro.</translation>
    </message>
    <message>
        <source>All-day</source>
        <translation>Todo el día</translation>
    </message>
    <message>
        <source>Edit…</source>
        <translation>Editar…</translation>
    </message>
    <message>
        <source>Duplicate</source>
        <translation>Duplicar</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Eliminar</translation>
    </message>
    <message>
        <source>(Untitled)</source>
        <translation>(Sin título)</translation>
    </message>
    <message>
        <source>(Untitled task)</source>
        <translation>(Tarea sin título)</translation>
    </message>
    <message>
        <source>Linked task:</source>
        <translation>Tarea vinculada:</translation>
    </message>
    <message>
        <source>Organizer: %1</source>
        <translation>Organizador: %1</translation>
    </message>
    <message>
        <source>%1 (copy)</source>
        <translation>%1 (copia)</translation>
    </message>
    <message>
        <source>Event</source>
        <translation>Evento</translation>
    </message>
</context>
<context>
    <name>EventFormDialog</name>
    <message>
        <source>Edit Event</source>
        <translation>Editar evento</translation>
    </message>
    <message>
        <source>New Event</source>
        <translation>Nuevo evento</translation>
    </message>
    <message>
        <source>Edit event</source>
        <translation>Editar evento</translation>
    </message>
    <message>
        <source>New event</source>
        <translation>Nuevo evento</translation>
    </message>
    <message>
        <source>From template…</source>
        <translation>Desde plantilla…</translation>
    </message>
    <message>
        <source>Update the details below and save to apply.</source>
        <translation>Cambia los detalles y guarda para aplicarlos.</translation>
    </message>
    <message>
        <source>Fill in the basics. Start time and calendar are required.</source>
        <translation>Rellena lo básico. La hora de inicio y el calendario son obligatorios.</translation>
    </message>
    <message>
        <source>Lunch with Maren, sprint planning…</source>
        <translation>Comida con Maren, planificación del sprint…</translation>
    </message>
    <message>
        <source>&amp;Title</source>
        <translation>&amp;Título</translation>
    </message>
    <message>
        <source>&amp;Calendar</source>
        <translation>&amp;Calendario</translation>
    </message>
    <message>
        <source>Use calendar color</source>
        <translation>Usar el color del calendario</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>Color</translation>
    </message>
    <message>
        <source>&amp;Starts</source>
        <translation>&amp;Empieza</translation>
    </message>
    <message>
        <source>&amp;Ends</source>
        <translation>&amp;Termina</translation>
    </message>
    <message>
        <source>All day</source>
        <translation>Todo el día</translation>
    </message>
    <message>
        <source>&amp;Repeats</source>
        <translation>&amp;Repetición</translation>
    </message>
    <message>
        <source>+ Add reminder</source>
        <translation>+ Añadir recordatorio</translation>
    </message>
    <message>
        <source>Re&amp;minders</source>
        <translation>Rec&amp;ordatorios</translation>
    </message>
    <message>
        <source>Address, room, or video link</source>
        <translation>Dirección, sala o enlace de vídeo</translation>
    </message>
    <message>
        <source>&amp;Location</source>
        <translation>&amp;Ubicación</translation>
    </message>
    <message>
        <source>Notes, agenda, links…</source>
        <translation>Notas, orden del día, enlaces…</translation>
    </message>
    <message>
        <source>&amp;Notes</source>
        <translation>&amp;Notas</translation>
    </message>
    <message>
        <source>+ Add attendee</source>
        <translation>+ Añadir asistente</translation>
    </message>
    <message>
        <source>Attendees</source>
        <translation>Asistentes</translation>
    </message>
    <message>
        <source>Save changes</source>
        <translation>Guardar cambios</translation>
    </message>
    <message>
        <source>Create event</source>
        <translation>Crear evento</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Inheriting calendar color (%1). Click to override.</source>
        <translation>Color del calendario (%1). Haz clic para cambiarlo.</translation>
    </message>
    <message>
        <source>Custom color (%1). Click to change.</source>
        <translation>Color propio (%1). Haz clic para cambiarlo.</translation>
    </message>
    <message>
        <source>Event color</source>
        <translation>Color del evento</translation>
    </message>
    <message>
        <source>Does not repeat</source>
        <translation>No se repite</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Nombre</translation>
    </message>
    <message>
        <source>name@example.com</source>
        <translation>nombre@example.com</translation>
    </message>
    <message>
        <source>No templates</source>
        <translation>No hay plantillas</translation>
    </message>
    <message>
        <source>You haven&apos;t created any event templates yet. Open Tools → Manage Templates to create one.</source>
        <translation>Aún no has creado ninguna plantilla de evento. Abre Herramientas → Gestionar plantillas para crear una.</translation>
    </message>
    <message>
        <source>Title required</source>
        <translation>Falta el título</translation>
    </message>
    <message>
        <source>Please enter a title for the event.</source>
        <translation>Escribe un título para el evento.</translation>
    </message>
    <message>
        <source>No calendars</source>
        <translation>No hay calendarios</translation>
    </message>
    <message>
        <source>Create a calendar first.</source>
        <translation>Crea primero un calendario.</translation>
    </message>
    <message>
        <source>End before start</source>
        <translation>Fin antes del inicio</translation>
    </message>
    <message>
        <source>The end time is earlier than the start time.</source>
        <translation>La hora de fin es anterior a la de inicio.</translation>
    </message>
    <message>
        <source>Edited &quot;%1&quot;</source>
        <translation>Editado «%1»</translation>
    </message>
    <message>
        <source>Created &quot;%1&quot;</source>
        <translation>Creado «%1»</translation>
    </message>
    <message>
        <source>Database Error</source>
        <translation>Error de la base de datos</translation>
    </message>
    <message>
        <source>Could not save the event.</source>
        <translation>No se pudo guardar el evento.</translation>
    </message>
    <message>
        <source>Only the beginning of these long notes is shown; they are kept whole.</source>
        <translation>Solo se muestra el principio de estas notas largas; se conservan completas.</translation>
    </message>
    <message>
        <source>Show all</source>
        <translation>Mostrar todo</translation>
    </message>
    <message>
        <source>Date or time not understood</source>
        <translation>Fecha u hora no reconocida</translation>
    </message>
    <message>
        <source>&quot;%1&quot; cannot be read as a date or a time. Nothing was saved; type it as the field shows it.</source>
        <translation>«%1» no se puede leer como fecha ni como hora. No se guardó nada; escríbala como la muestra el campo.</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Cerrar</translation>
    </message>
    <message>
        <source>%1 does not exist on %2: the clock skips it. The event will start at %3.</source>
        <translation>%1 no existe el %2: el reloj se la salta. El evento empezará a las %3.</translation>
    </message>
    <message>
        <source>%1 does not exist on %2: the clock skips it. The event will end at %3.</source>
        <translation>%1 no existe el %2: el reloj se la salta. El evento terminará a las %3.</translation>
    </message>
</context>
<context>
    <name>EventTimeChange</name>
    <message>
        <source>Moved &quot;%1&quot;</source>
        <translation>Se movió «%1»</translation>
    </message>
    <message>
        <source>Resized &quot;%1&quot;</source>
        <translation>Se cambió la duración de «%1»</translation>
    </message>
    <message>
        <source>Can&apos;t change event</source>
        <translation>No se puede cambiar el evento</translation>
    </message>
</context>
<context>
    <name>FilterFormDialog</name>
    <message>
        <source>Pattern Match</source>
        <translation>Coincidencia de texto</translation>
    </message>
    <message>
        <source>Time-Based</source>
        <translation>Por hora</translation>
    </message>
    <message>
        <source>Specific Event</source>
        <translation>Evento concreto</translation>
    </message>
    <message>
        <source>All-Day Events</source>
        <translation>Eventos de todo el día</translation>
    </message>
    <message>
        <source>Filter events matching text patterns</source>
        <translation>Filtra los eventos que contienen ciertos textos</translation>
    </message>
    <message>
        <source>Filter events at specific times</source>
        <translation>Filtra los eventos a ciertas horas</translation>
    </message>
    <message>
        <source>Filter a specific recurring event</source>
        <translation>Filtra un evento periódico concreto</translation>
    </message>
    <message>
        <source>Filter all-day events</source>
        <translation>Filtra los eventos de todo el día</translation>
    </message>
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
    <message>
        <source>Edit Filter</source>
        <translation>Editar filtro</translation>
    </message>
    <message>
        <source>Add Filter</source>
        <translation>Añadir filtro</translation>
    </message>
    <message>
        <source>Edit filter</source>
        <translation>Editar filtro</translation>
    </message>
    <message>
        <source>New filter</source>
        <translation>Nuevo filtro</translation>
    </message>
    <message>
        <source>Filters hide or dim events that match — they don&apos;t delete anything, and you can toggle the whole set off from the filters pill in the status bar.</source>
        <translation>Los filtros ocultan o atenúan los eventos que coinciden; no borran nada, y puedes desactivarlos todos desde el indicador de filtros de la barra de estado.</translation>
    </message>
    <message>
        <source>Hide standups, Dim birthdays…</source>
        <translation>Ocultar reuniones diarias, atenuar cumpleaños…</translation>
    </message>
    <message>
        <source>&amp;Name</source>
        <translation>&amp;Nombre</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Tipo</translation>
    </message>
    <message>
        <source>This filter was made elsewhere; its conditions are kept as they are.</source>
        <translation>Este filtro se creó en otro lugar; sus condiciones se conservan tal como están.</translation>
    </message>
    <message>
        <source>Hide completely</source>
        <translation>Ocultar por completo</translation>
    </message>
    <message>
        <source>Dim (still visible, faded)</source>
        <translation>Atenuar (visible, pero desvaído)</translation>
    </message>
    <message>
        <source>&amp;Action</source>
        <translation>&amp;Acción</translation>
    </message>
    <message>
        <source>Suppress reminders for matched events</source>
        <translation>Silenciar los recordatorios de los eventos que coinciden</translation>
    </message>
    <message>
        <source>Enabled</source>
        <translation>Activado</translation>
    </message>
    <message>
        <source>Apply to calendars</source>
        <translation>Aplicar a los calendarios</translation>
    </message>
    <message>
        <source>Leave empty to apply to every calendar.</source>
        <translation>Déjalo vacío para aplicarlo a todos los calendarios.</translation>
    </message>
    <message>
        <source>Save changes</source>
        <translation>Guardar cambios</translation>
    </message>
    <message>
        <source>Create filter</source>
        <translation>Crear filtro</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Title contains</source>
        <translation>El título contiene</translation>
    </message>
    <message>
        <source>e.g. standup, lunch, 1:1 — comma separated</source>
        <translation>p. ej. reunión diaria, comida, 1:1 — separados por comas</translation>
    </message>
    <message>
        <source>Case sensitive</source>
        <translation>Distinguir mayúsculas y minúsculas</translation>
    </message>
    <message>
        <source>Exact start time</source>
        <translation>Hora de inicio exacta</translation>
    </message>
    <message>
        <source>Time range</source>
        <translation>Franja horaria</translation>
    </message>
    <message>
        <source>to</source>
        <translation>a</translation>
    </message>
    <message>
        <source>Days of week (empty = every day)</source>
        <translation>Días de la semana (vacío = todos los días)</translation>
    </message>
    <message>
        <source>Recurring events only</source>
        <translation>Solo eventos periódicos</translation>
    </message>
    <message>
        <source>Filtering this specific event:</source>
        <translation>Se filtra este evento concreto:</translation>
    </message>
    <message>
        <source>(Right-click an event and choose &quot;Create Filter from Event&quot; to create a specific-event filter.)</source>
        <translation>(Haz clic con el botón derecho en un evento y elige «Crear filtro a partir del evento» para crear un filtro de evento concreto.)</translation>
    </message>
    <message>
        <source>Matches every all-day event in the selected calendars.</source>
        <translation>Coincide con todos los eventos de todo el día de los calendarios elegidos.</translation>
    </message>
    <message>
        <source>Only recurring all-day events</source>
        <translation>Solo eventos periódicos de todo el día</translation>
    </message>
    <message>
        <source>(Untitled event)</source>
        <translation>(Evento sin título)</translation>
    </message>
    <message>
        <source>(Event no longer exists)</source>
        <translation>(El evento ya no existe)</translation>
    </message>
    <message>
        <source>No events in the next 30 days to preview against.</source>
        <translation>No hay eventos en los próximos 30 días para la vista previa.</translation>
    </message>
    <message>
        <source>hide</source>
        <translation>ocultaría</translation>
    </message>
    <message>
        <source>dim</source>
        <translation>atenuaría</translation>
    </message>
    <message>
        <source>(Untitled)</source>
        <translation>(Sin título)</translation>
    </message>
    <message>
        <source>Would %1 %2 of %3 events in the next 30 days.</source>
        <translation>Se %1 %2 de %3 eventos en los próximos 30 días.</translation>
    </message>
    <message>
        <source>e.g. %1</source>
        <translation>p. ej. %1</translation>
    </message>
    <message>
        <source>Name required</source>
        <translation>Nombre obligatorio</translation>
    </message>
    <message>
        <source>Please enter a name for the filter.</source>
        <translation>Escribe un nombre para el filtro.</translation>
    </message>
    <message>
        <source>No patterns</source>
        <translation>Sin textos</translation>
    </message>
    <message>
        <source>Add at least one phrase to &quot;Title contains&quot;.</source>
        <translation>Añade al menos un texto en «El título contiene».</translation>
    </message>
    <message>
        <source>No event selected</source>
        <translation>Ningún evento seleccionado</translation>
    </message>
    <message>
        <source>Specific-event filters need to be created from an event&apos;s right-click menu — that&apos;s how the rule learns which event to match.</source>
        <translation>Los filtros de evento concreto se crean desde el menú contextual de un evento; así sabe la regla qué evento debe coincidir.</translation>
    </message>
    <message>
        <source>Database Error</source>
        <translation>Error de base de datos</translation>
    </message>
    <message>
        <source>Could not save the filter.</source>
        <translation>No se pudo guardar el filtro.</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Nombre</translation>
    </message>
    <message>
        <source>Conditions</source>
        <translation>Condiciones</translation>
    </message>
    <message>
        <source>Action</source>
        <translation>Acción</translation>
    </message>
    <message>
        <source>Calendars</source>
        <translation>Calendarios</translation>
    </message>
</context>
<context>
    <name>FormPatch</name>
    <message>
        <source>While this form was open, these fields were also changed elsewhere (by a sync or in another window): %1.

Yes: save what you entered over them.
No: keep what is stored now for them; your other changes are saved.
Cancel: go back to the form.</source>
        <translation>Mientras este formulario estaba abierto, estos campos también cambiaron en otro lugar (por una sincronización o en otra ventana): %1.

Sí: guardar lo que escribió encima.
No: conservar lo que está guardado ahora en ellos; sus otros cambios se guardan.
Cancelar: volver al formulario.</translation>
    </message>
    <message>
        <source>Changed elsewhere</source>
        <translation>Cambiado en otro lugar</translation>
    </message>
</context>
<context>
    <name>Google::AuthService</name>
    <message>
        <source>Google OAuth credentials are not configured in this build. See .env.example.</source>
        <translation>Las credenciales OAuth de Google no están configuradas en esta compilación. Consulte .env.example.</translation>
    </message>
    <message>
        <source>Could not bind a local port for the Google sign-in callback: %1</source>
        <translation>No se pudo abrir un puerto local para la respuesta del inicio de sesión de Google: %1</translation>
    </message>
    <message>
        <source>Could not launch the system browser for Google sign-in.</source>
        <translation>No se pudo abrir el navegador del sistema para iniciar sesión en Google.</translation>
    </message>
    <message>
        <source>Google denied the sign-in: %1</source>
        <translation>Google rechazó el inicio de sesión: %1</translation>
    </message>
    <message>
        <source>Google did not return an authorization code.</source>
        <translation>Google no devolvió un código de autorización.</translation>
    </message>
    <message>
        <source>Google did not return an access token.</source>
        <translation>Google no devolvió un token de acceso.</translation>
    </message>
    <message>
        <source>Google did not return a refresh token. Try removing the app from your Google Account permissions and signing in again.</source>
        <translation>Google no devolvió un token de actualización. Quite la aplicación de los permisos de su cuenta de Google e inicie sesión de nuevo.</translation>
    </message>
    <message>
        <source>Google OAuth credentials are not configured.</source>
        <translation>Las credenciales OAuth de Google no están configuradas.</translation>
    </message>
    <message>
        <source>Google&apos;s response had no access_token.</source>
        <translation>La respuesta de Google no tenía access_token.</translation>
    </message>
</context>
<context>
    <name>Google::CalendarClient</name>
    <message>
        <source>No Google access token available.</source>
        <translation>No hay ningún token de acceso de Google disponible.</translation>
    </message>
    <message>
        <source>Google rejected calendarList.list (HTTP %1): %2</source>
        <translation>Google rechazó calendarList.list (HTTP %1): %2</translation>
    </message>
    <message>
        <source>Google rejected events.list (HTTP %1): %2</source>
        <translation>Google rechazó events.list (HTTP %1): %2</translation>
    </message>
    <message>
        <source>Google&apos;s event listing did not come to an end; it was stopped.</source>
        <translation>La lista de eventos de Google no terminaba; se detuvo.</translation>
    </message>
    <message>
        <source>No Google access token.</source>
        <translation>No hay token de acceso de Google.</translation>
    </message>
    <message>
        <source>Google rejected events.insert: %1</source>
        <translation>Google rechazó events.insert: %1</translation>
    </message>
    <message>
        <source>Google rejected events.update: %1</source>
        <translation>Google rechazó events.update: %1</translation>
    </message>
    <message>
        <source>Google rejected events.delete: %1</source>
        <translation>Google rechazó events.delete: %1</translation>
    </message>
    <message>
        <source>Couldn&apos;t read the event back from Google.</source>
        <translation>No se pudo volver a leer el evento desde Google.</translation>
    </message>
    <message>
        <source>This event has no guest list to respond to.</source>
        <translation>Este evento no tiene lista de invitados a la que responder.</translation>
    </message>
    <message>
        <source>You aren&apos;t on this event&apos;s guest list.</source>
        <translation>No estás en la lista de invitados de este evento.</translation>
    </message>
    <message>
        <source>Google refused the response (HTTP %1).</source>
        <translation>Google rechazó la respuesta (HTTP %1).</translation>
    </message>
    <message>
        <source>Google could not read the event (HTTP %1): %2</source>
        <translation>Google no pudo leer el evento (HTTP %1): %2</translation>
    </message>
    <message>
        <source>Google has no occurrence of this series at that time.</source>
        <translation>Google no tiene ninguna repetición de esta serie en ese momento.</translation>
    </message>
    <message>
        <source>Google&apos;s calendar list did not come to an end; it was stopped.</source>
        <translation>La lista de calendarios de Google no terminaba; se detuvo.</translation>
    </message>
</context>
<context>
    <name>Google::SyncClient</name>
    <message>
        <source>No saved Google credentials. Sign in again.</source>
        <translation>No hay credenciales de Google guardadas. Inicie sesión de nuevo.</translation>
    </message>
    <message>
        <source>Google token refresh failed: %1</source>
        <translation>No se pudo renovar el token de Google: %1</translation>
    </message>
</context>
<context>
    <name>HolidayPickerDialog</name>
    <message>
        <source>Holiday Calendars</source>
        <translation>Calendarios de festivos</translation>
    </message>
    <message>
        <source>Subscribe to a country&apos;s public holidays. Feeds are read-only and update automatically. All subscriptions land under the shared &quot;Calendar Subscriptions&quot; account.</source>
        <translation>Suscríbete a los festivos oficiales de un país. Los feeds son de solo lectura y se actualizan solos. Todas las suscripciones quedan en la cuenta compartida «Calendar Subscriptions».</translation>
    </message>
    <message>
        <source>Search by country or region…</source>
        <translation>Buscar por país o región…</translation>
    </message>
    <message>
        <source>Subscribe</source>
        <translation>Suscribirse</translation>
    </message>
    <message>
        <source>Subscribed</source>
        <translation>Suscrito</translation>
    </message>
    <message>
        <source>Subscribe to %1</source>
        <translation>Suscribirse a %1</translation>
    </message>
    <message>
        <source>No holiday feeds match &quot;%1&quot;.</source>
        <translation>Ningún feed de festivos coincide con «%1».</translation>
    </message>
    <message>
        <source>Already subscribed</source>
        <translation>Ya suscrito</translation>
    </message>
    <message>
        <source>You&apos;re already subscribed to &quot;%1&quot;.</source>
        <translation>Ya estás suscrito a «%1».</translation>
    </message>
    <message>
        <source>%1 Holidays</source>
        <translation>Festivos de %1</translation>
    </message>
    <message>
        <source>Couldn&apos;t subscribe</source>
        <translation>No se pudo suscribir</translation>
    </message>
    <message>
        <source>Couldn&apos;t create the holiday calendar. Try again.</source>
        <translation>No se pudo crear el calendario de festivos. Inténtalo de nuevo.</translation>
    </message>
</context>
<context>
    <name>IcsImport</name>
    <message>
        <source>The import of %1 stopped after %2 of %3 events</source>
        <translation>La importación de %1 se detuvo tras %2 de %3 eventos</translation>
    </message>
</context>
<context>
    <name>IcsImportDialog</name>
    <message>
        <source>Import events</source>
        <translation>Importar eventos</translation>
    </message>
    <message>
        <source>Import 1 event from &quot;%1&quot; into:</source>
        <translation>Importar 1 evento de «%1» en:</translation>
    </message>
    <message>
        <source>Import %1 events from &quot;%2&quot; into:</source>
        <translation>Importar %1 eventos de «%2» en:</translation>
    </message>
    <message>
        <source>Import</source>
        <translation>Importar</translation>
    </message>
</context>
<context>
    <name>IcsImportQueue</name>
    <message>
        <source>Couldn&apos;t open file</source>
        <translation>No se pudo abrir el archivo</translation>
    </message>
    <message>
        <source>Couldn&apos;t open &quot;%1&quot; for reading.</source>
        <translation>No se pudo abrir «%1» para leerlo.</translation>
    </message>
    <message>
        <source>Nothing to import</source>
        <translation>Nada que importar</translation>
    </message>
    <message>
        <source>No events found in &quot;%1&quot;.</source>
        <translation>No se encontraron eventos en «%1».</translation>
    </message>
    <message>
        <source>No calendars configured</source>
        <translation>No hay calendarios configurados</translation>
    </message>
    <message>
        <source>Add a writable calendar first; then re-import &quot;%1&quot;.</source>
        <translation>Añada primero un calendario con permiso de escritura; luego vuelva a importar «%1».</translation>
    </message>
    <message>
        <source>Updated 1 existing event in %1.</source>
        <translation>Se actualizó 1 evento existente en %1.</translation>
    </message>
    <message>
        <source>Updated %1 existing events in %2.</source>
        <translation>Se actualizaron %1 eventos existentes en %2.</translation>
    </message>
    <message>
        <source>Imported %1 and updated %2 in %3.</source>
        <translation>Se importaron %1 y se actualizaron %2 en %3.</translation>
    </message>
    <message>
        <source>Imported 1 event into %1.</source>
        <translation>Se importó 1 evento en %1.</translation>
    </message>
    <message>
        <source>Imported %1 events into %2.</source>
        <translation>Se importaron %1 eventos en %2.</translation>
    </message>
    <message>
        <source>Damaged file</source>
        <translation>Archivo dañado</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is damaged at line %2: none of its events could be read, so nothing was imported.</source>
        <translation>«%1» está dañado en la línea %2: no se pudo leer ninguno de sus eventos, así que no se importó nada.</translation>
    </message>
    <message numerus="yes">
        <source>Importing %Ln event(s) into %1…</source>
        <translation>
            <numerusform>Importando %Ln evento en %1…</numerusform>
            <numerusform>Importando %Ln eventos en %1…</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%Ln event(s) could not be saved.</source>
        <translation>
            <numerusform>No se pudo guardar %Ln evento.</numerusform>
            <numerusform>No se pudieron guardar %Ln eventos.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>&quot;%1&quot; is damaged at line %2: %Ln event(s) could not be read and were left out.</source>
        <translation>
            <numerusform>«%1» está dañado en la línea %2: no se pudo leer %Ln evento y se omitió.</numerusform>
            <numerusform>«%1» está dañado en la línea %2: no se pudieron leer %Ln eventos y se omitieron.</numerusform>
        </translation>
    </message>
    <message>
        <source>Nothing was imported.</source>
        <translation>No se importó nada.</translation>
    </message>
    <message numerus="yes">
        <source>The rest of each damaged series was left out too, so that no series is imported in part: %Ln event(s).</source>
        <translation>
            <numerusform>El resto de cada serie dañada también se omitió, para que ninguna serie se importe a medias: %Ln evento.</numerusform>
            <numerusform>El resto de cada serie dañada también se omitió, para que ninguna serie se importe a medias: %Ln eventos.</numerusform>
        </translation>
    </message>
    <message>
        <source>(no title)</source>
        <translation>(sin título)</translation>
    </message>
    <message>
        <source>&quot;%1&quot; from %2</source>
        <translation>«%1» desde el %2</translation>
    </message>
    <message>
        <source>&quot;%1&quot;</source>
        <translation>«%1»</translation>
    </message>
    <message numerus="yes">
        <source>%n more</source>
        <translation>
            <numerusform>%n más</numerusform>
            <numerusform>%n más</numerusform>
        </translation>
    </message>
    <message>
        <source>Left out: %1.</source>
        <translation>Omitidos: %1.</translation>
    </message>
    <message>
        <source>Import notes</source>
        <translation>Notas de la importación</translation>
    </message>
    <message>
        <source>&quot;%1&quot; at %2</source>
        <translation>«%1» el %2</translation>
    </message>
    <message numerus="yes">
        <source>%Ln event(s) name a time zone that &quot;%1&quot; does not define (%2); their times were read as this computer&apos;s local time: %3.</source>
        <translation>
            <numerusform>%Ln evento nombra una zona horaria que «%1» no define (%2); su hora se leyó como hora local de este equipo: %3.</numerusform>
            <numerusform>%Ln eventos nombran una zona horaria que «%1» no define (%2); sus horas se leyeron como hora local de este equipo: %3.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%Ln existing event(s) name a time zone that &quot;%1&quot; does not define (%2); their times were read in that zone as the calendar already defined it: %3.</source>
        <translation>
            <numerusform>%Ln evento existente nombra una zona horaria que «%1» no define (%2); su hora se leyó en esa zona tal como el calendario ya la definía: %3.</numerusform>
            <numerusform>%Ln eventos existentes nombran una zona horaria que «%1» no define (%2); sus horas se leyeron en esa zona tal como el calendario ya la definía: %3.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%Ln task(s) in &quot;%1&quot; were not imported: only events are imported.</source>
        <translation>
            <numerusform>%Ln tarea de «%1» no se importó: solo se importan eventos.</numerusform>
            <numerusform>%Ln tareas de «%1» no se importaron: solo se importan eventos.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>InvitationsDialog</name>
    <message>
        <source>Going</source>
        <translation>Asistiré</translation>
    </message>
    <message>
        <source>Declined</source>
        <translation>Rechazada</translation>
    </message>
    <message>
        <source>Maybe</source>
        <translation>Quizás</translation>
    </message>
    <message>
        <source>Delegated</source>
        <translation>Delegada</translation>
    </message>
    <message>
        <source>No response</source>
        <translation>Sin respuesta</translation>
    </message>
    <message>
        <source>Invitations</source>
        <translation>Invitaciones</translation>
    </message>
    <message>
        <source>New</source>
        <translation>Nuevas</translation>
    </message>
    <message>
        <source>No new invitations. You&apos;re all caught up.</source>
        <translation>No hay invitaciones nuevas. Estás al día.</translation>
    </message>
    <message>
        <source>Past</source>
        <translation>Anteriores</translation>
    </message>
    <message>
        <source>Nothing in your history yet.</source>
        <translation>Todavía no hay nada en tu historial.</translation>
    </message>
    <message>
        <source>Response not sent</source>
        <translation>Respuesta no enviada</translation>
    </message>
    <message>
        <source>(Untitled event)</source>
        <translation>(Evento sin título)</translation>
    </message>
    <message>
        <source>%1 (all day)</source>
        <translation>%1 (todo el día)</translation>
    </message>
    <message>
        <source>%1, %2 – %3</source>
        <translation>%1, %2 – %3</translation>
    </message>
    <message>
        <source>%1, %2</source>
        <translation>%1, %2</translation>
    </message>
    <message>
        <source>Invited by %1</source>
        <translation>Invitación de %1</translation>
    </message>
    <message>
        <source>Accept</source>
        <translation>Aceptar</translation>
    </message>
    <message>
        <source>Decline</source>
        <translation>Rechazar</translation>
    </message>
    <message>
        <source>Your answer couldn&apos;t be saved.</source>
        <translation>No se pudo guardar tu respuesta.</translation>
    </message>
</context>
<context>
    <name>KeyboardHelpDialog</name>
    <message>
        <source>Keyboard Shortcuts</source>
        <translation>Atajos de teclado</translation>
    </message>
    <message>
        <source>Inside grids</source>
        <translation>Dentro de las cuadrículas</translation>
    </message>
    <message>
        <source>Single click</source>
        <translation>Clic</translation>
    </message>
    <message>
        <source>Select event + open details popover</source>
        <translation>Seleccionar evento + abrir detalles</translation>
    </message>
    <message>
        <source>Double click</source>
        <translation>Doble clic</translation>
    </message>
    <message>
        <source>Edit event</source>
        <translation>Editar evento</translation>
    </message>
    <message>
        <source>Right-click</source>
        <translation>Clic derecho</translation>
    </message>
    <message>
        <source>Edit / Delete menu</source>
        <translation>Menú Editar / Eliminar</translation>
    </message>
    <message>
        <source>Drag block</source>
        <translation>Arrastrar bloque</translation>
    </message>
    <message>
        <source>Reschedule (snap to 15 min)</source>
        <translation>Reprogramar (en pasos de 15 min)</translation>
    </message>
    <message>
        <source>Drag bottom edge</source>
        <translation>Arrastrar el borde inferior</translation>
    </message>
    <message>
        <source>Resize end time (snap to 15 min)</source>
        <translation>Cambiar la hora de fin (en pasos de 15 min)</translation>
    </message>
    <message>
        <source>Ctrl+wheel</source>
        <translation>Ctrl+rueda</translation>
    </message>
    <message>
        <source>Zoom Day / Week timeline</source>
        <translation>Ampliar la línea de tiempo de día / semana</translation>
    </message>
    <message>
        <source>Tab / Shift+Tab</source>
        <translation>Tab / Mayús+Tab</translation>
    </message>
    <message>
        <source>Cycle event selection</source>
        <translation>Recorrer la selección de eventos</translation>
    </message>
    <message>
        <source>↑ / ↓</source>
        <translation>↑ / ↓</translation>
    </message>
    <message>
        <source>Enter</source>
        <translation>Intro</translation>
    </message>
    <message>
        <source>Open popover for selected event</source>
        <translation>Abrir los detalles del evento seleccionado</translation>
    </message>
    <message>
        <source>Mouse back / forward</source>
        <translation>Botones atrás / adelante del ratón</translation>
    </message>
    <message>
        <source>Back / forward through view history</source>
        <translation>Atrás / adelante en el historial de vistas</translation>
    </message>
    <message>
        <source>Quick-add (tray + %1 &quot;new&quot;)</source>
        <translation>Añadido rápido (bandeja + %1 «new»)</translation>
    </message>
    <message>
        <source>Date phrases</source>
        <translation>Expresiones de fecha</translation>
    </message>
    <message>
        <source>Time phrases</source>
        <translation>Expresiones de hora</translation>
    </message>
    <message>
        <source>Time range</source>
        <translation>Intervalo de horas</translation>
    </message>
    <message>
        <source>Duration</source>
        <translation>Duración</translation>
    </message>
    <message>
        <source>Relative date</source>
        <translation>Fecha relativa</translation>
    </message>
    <message>
        <source>Today</source>
        <translation>Hoy</translation>
    </message>
    <message>
        <source>Next / previous (one mode-stride)</source>
        <translation>Siguiente / anterior (un paso de la vista)</translation>
    </message>
    <message>
        <source>Previous / next week</source>
        <translation>Semana anterior / siguiente</translation>
    </message>
    <message>
        <source>Next / previous month</source>
        <translation>Mes siguiente / anterior</translation>
    </message>
    <message>
        <source>Day / Days / Week / Grid / Month / Year</source>
        <translation>Día / Días / Semana / Cuadrícula / Mes / Año</translation>
    </message>
    <message>
        <source>Days timeline: 3 / 5 / 7 / 10 / 14 days</source>
        <translation>Línea de días: 3 / 5 / 7 / 10 / 14 días</translation>
    </message>
    <message>
        <source>Back / forward through view + date history</source>
        <translation>Atrás / adelante en el historial de vistas y fechas</translation>
    </message>
    <message>
        <source>Activate calendar group 1 – 9</source>
        <translation>Activar el grupo de calendarios 1 – 9</translation>
    </message>
    <message>
        <source>Previous / next calendar group</source>
        <translation>Grupo de calendarios anterior / siguiente</translation>
    </message>
    <message>
        <source>New event</source>
        <translation>Nuevo evento</translation>
    </message>
    <message>
        <source>Sync now</source>
        <translation>Sincronizar ahora</translation>
    </message>
    <message>
        <source>Command palette</source>
        <translation>Paleta de comandos</translation>
    </message>
    <message>
        <source>Find events</source>
        <translation>Buscar eventos</translation>
    </message>
    <message>
        <source>Preferences…</source>
        <translation>Preferencias…</translation>
    </message>
    <message>
        <source>Toggle empty days in sidebar agenda</source>
        <translation>Mostrar u ocultar los días vacíos en la agenda lateral</translation>
    </message>
    <message>
        <source>Show / hide sidebar</source>
        <translation>Mostrar / ocultar la barra lateral</translation>
    </message>
    <message>
        <source>Show / hide tasks pane</source>
        <translation>Mostrar / ocultar el panel de tareas</translation>
    </message>
    <message>
        <source>Show / hide reminders pane</source>
        <translation>Mostrar / ocultar el panel de recordatorios</translation>
    </message>
    <message>
        <source>Undo (drag/resize/delete)</source>
        <translation>Deshacer (arrastrar/redimensionar/eliminar)</translation>
    </message>
    <message>
        <source>This dialog</source>
        <translation>Este cuadro de diálogo</translation>
    </message>
    <message>
        <source>Navigation</source>
        <translation>Navegación</translation>
    </message>
    <message>
        <source>Calendar groups</source>
        <translation>Grupos de calendarios</translation>
    </message>
    <message>
        <source>Actions</source>
        <translation>Acciones</translation>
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
        <source>Built with Qt %2.</source>
        <translation>Creado con Qt %2.</translation>
    </message>
    <message>
        <source>&amp;Window</source>
        <translation>&amp;Ventana</translation>
    </message>
    <message>
        <source>&amp;Tools</source>
        <translation>&amp;Herramientas</translation>
    </message>
    <message>
        <source>Sample data is loaded only into a calendar that holds nothing of yours.</source>
        <translation>Los datos de ejemplo solo se cargan en un calendario que no contiene nada tuyo.</translation>
    </message>
    <message>
        <source>Add Account…</source>
        <translation>Añadir cuenta…</translation>
    </message>
    <message>
        <source>Add Filter…</source>
        <translation>Añadir filtro…</translation>
    </message>
    <message>
        <source>Manage Filters…</source>
        <translation>Gestionar filtros…</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>&amp;Edición</translation>
    </message>
    <message>
        <source>A desktop calendar for your events, tasks and reminders. It keeps them on this computer and syncs them with CalDAV servers, calendar feeds and public holidays.</source>
        <translation>Un calendario de escritorio para tus eventos, tareas y recordatorios. Los guarda en este equipo y los sincroniza con servidores CalDAV, suscripciones de calendario y días festivos.</translation>
    </message>
    <message numerus="yes">
        <source>%n account(s) to connect</source>
        <translation>
            <numerusform>%n cuenta por conectar</numerusform>
            <numerusform>%n cuentas por conectar</numerusform>
        </translation>
    </message>
    <message>
        <source>Click to open Calendar Accounts and connect the accounts of your other devices.</source>
        <translation>Haz clic para abrir Cuentas de calendario y conectar las cuentas de tus otros dispositivos.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; was saved to %2, which the current calendar group hides.</source>
        <translation>«%1» se guardó en %2, que el grupo de calendarios actual oculta.</translation>
    </message>
</context>
<context>
    <name>ManageFiltersDialog</name>
    <message>
        <source>Pattern</source>
        <translation>Texto</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>Hora</translation>
    </message>
    <message>
        <source>Specific</source>
        <translation>Concreto</translation>
    </message>
    <message>
        <source>All-day</source>
        <translation>Todo el día</translation>
    </message>
    <message>
        <source>Hide</source>
        <translation>Ocultar</translation>
    </message>
    <message>
        <source>Dim</source>
        <translation>Atenuar</translation>
    </message>
    <message>
        <source>Manage Filters</source>
        <translation>Gestionar filtros</translation>
    </message>
    <message>
        <source>Filters</source>
        <translation>Filtros</translation>
    </message>
    <message>
        <source>Toggle the checkbox to enable / disable a filter. Drag a row to change priority (top of the list applies first). Use Edit to change conditions or Delete to remove it.</source>
        <translation>Marca o desmarca la casilla para activar o desactivar un filtro. Arrastra una fila para cambiar la prioridad (el primero de la lista se aplica antes). Usa Editar para cambiar las condiciones o Eliminar para quitarlo.</translation>
    </message>
    <message>
        <source>Add filter…</source>
        <translation>Añadir filtro…</translation>
    </message>
    <message>
        <source>Edit…</source>
        <translation>Editar…</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Eliminar</translation>
    </message>
    <message>
        <source>(no filters yet)</source>
        <translation>(aún no hay filtros)</translation>
    </message>
    <message>
        <source>Delete filter?</source>
        <translation>¿Eliminar el filtro?</translation>
    </message>
    <message>
        <source>Delete &quot;%1&quot;? You can recreate it later.</source>
        <translation>¿Eliminar «%1»? Puedes volver a crearlo más tarde.</translation>
    </message>
</context>
<context>
    <name>ManageSourcesDialog</name>
    <message>
        <source>CalDAV Server</source>
        <translation>Servidor CalDAV</translation>
    </message>
    <message>
        <source>Velmora Calendar</source>
        <translation>Velmora Calendar</translation>
    </message>
    <message>
        <source>More actions</source>
        <translation>Más acciones</translation>
    </message>
    <message>
        <source>Show this calendar in views</source>
        <translation>Mostrar este calendario en las vistas</translation>
    </message>
    <message>
        <source>%1 · sign in needed</source>
        <translation>%1 · hay que iniciar sesión</translation>
    </message>
    <message>
        <source>%1 · password needed</source>
        <translation>%1 · falta la contraseña</translation>
    </message>
    <message>
        <source>Sync now</source>
        <translation>Sincronizar ahora</translation>
    </message>
    <message>
        <source>Refresh calendars</source>
        <translation>Actualizar calendarios</translation>
    </message>
    <message>
        <source>Edit account…</source>
        <translation>Editar cuenta…</translation>
    </message>
    <message>
        <source>Add calendar…</source>
        <translation>Añadir calendario…</translation>
    </message>
    <message>
        <source>Move up</source>
        <translation>Subir</translation>
    </message>
    <message>
        <source>Move down</source>
        <translation>Bajar</translation>
    </message>
    <message>
        <source>Remove account…</source>
        <translation>Quitar cuenta…</translation>
    </message>
    <message>
        <source>Sign in to sync</source>
        <translation>Inicia sesión para sincronizar</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Predeterminado</translation>
    </message>
    <message>
        <source>Edit calendar…</source>
        <translation>Editar calendario…</translation>
    </message>
    <message>
        <source>Set as default</source>
        <translation>Establecer como predeterminado</translation>
    </message>
    <message>
        <source>Remove calendar…</source>
        <translation>Quitar calendario…</translation>
    </message>
    <message>
        <source>Calendar Accounts</source>
        <translation>Cuentas de calendario</translation>
    </message>
    <message>
        <source>Add Account</source>
        <translation>Añadir cuenta</translation>
    </message>
    <message>
        <source>Local Calendar…</source>
        <translation>Calendario local…</translation>
    </message>
    <message>
        <source>CalDAV Server…</source>
        <translation>Servidor CalDAV…</translation>
    </message>
    <message>
        <source>Subscription (ICS URL)…</source>
        <translation>Suscripción (URL ICS)…</translation>
    </message>
    <message>
        <source>Holiday Calendars…</source>
        <translation>Calendarios de festivos…</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Listo</translation>
    </message>
    <message>
        <source>No accounts yet. Click &quot;Add Account&quot; below to get started.</source>
        <translation>Aún no hay cuentas. Haz clic en «Añadir cuenta» para empezar.</translation>
    </message>
    <message>
        <source>Missing password</source>
        <translation>Falta la contraseña</translation>
    </message>
    <message>
        <source>No saved password for this account.</source>
        <translation>No hay ninguna contraseña guardada para esta cuenta.</translation>
    </message>
    <message>
        <source>Refresh complete</source>
        <translation>Actualización terminada</translation>
    </message>
    <message>
        <source>No new calendars found.</source>
        <translation>No se encontraron calendarios nuevos.</translation>
    </message>
    <message numerus="yes">
        <source>Found %n new calendar(s).</source>
        <translation>
            <numerusform>Se encontró %n calendario nuevo.</numerusform>
            <numerusform>Se encontraron %n calendarios nuevos.</numerusform>
        </translation>
    </message>
    <message>
        <source>Refresh failed</source>
        <translation>Error al actualizar</translation>
    </message>
    <message>
        <source>HTTP %1</source>
        <translation>HTTP %1</translation>
    </message>
    <message>
        <source>Could not delete on server</source>
        <translation>No se pudo borrar en el servidor</translation>
    </message>
    <message>
        <source>Remove account?</source>
        <translation>¿Quitar la cuenta?</translation>
    </message>
    <message numerus="yes">
        <source>Remove &quot;%1&quot; and its %n calendar(s)? Events from this account will be deleted from this device. Server data (if any) is left untouched.</source>
        <translation>
            <numerusform>¿Quitar «%1» y su calendario? Los eventos de esta cuenta se borrarán de este dispositivo. Los datos del servidor (si los hay) no se tocan.</numerusform>
            <numerusform>¿Quitar «%1» y sus %n calendarios? Los eventos de esta cuenta se borrarán de este dispositivo. Los datos del servidor (si los hay) no se tocan.</numerusform>
        </translation>
    </message>
    <message>
        <source>Velmora…</source>
        <translation>Velmora…</translation>
    </message>
    <message>
        <source>Velmora account ready</source>
        <translation>Cuenta de Velmora lista</translation>
    </message>
    <message>
        <source>You&apos;re signed in to Velmora. Existing local calendars can be upgraded from each calendar&apos;s row.</source>
        <translation>Has iniciado sesión en Velmora. Los calendarios locales existentes se pueden actualizar desde la fila de cada calendario.</translation>
    </message>
    <message>
        <source>Sign in…</source>
        <translation>Iniciar sesión…</translation>
    </message>
    <message>
        <source>Google…</source>
        <translation>Google…</translation>
    </message>
    <message>
        <source>Microsoft…</source>
        <translation>Microsoft…</translation>
    </message>
    <message>
        <source>Google</source>
        <translation>Google</translation>
    </message>
    <message>
        <source>Google sign-in failed</source>
        <translation>Falló el inicio de sesión en Google</translation>
    </message>
    <message>
        <source>Microsoft</source>
        <translation>Microsoft</translation>
    </message>
    <message>
        <source>Microsoft sign-in failed</source>
        <translation>Falló el inicio de sesión en Microsoft</translation>
    </message>
    <message>
        <source>Importing calendars from Google…</source>
        <translation>Importando calendarios de Google…</translation>
    </message>
    <message>
        <source>Google import failed</source>
        <translation>Falló la importación de Google</translation>
    </message>
    <message>
        <source>Importing calendars from Microsoft…</source>
        <translation>Importando calendarios de Microsoft…</translation>
    </message>
    <message>
        <source>Microsoft import failed</source>
        <translation>Falló la importación de Microsoft</translation>
    </message>
    <message>
        <source>No calendars</source>
        <translation>No hay calendarios</translation>
    </message>
    <message>
        <source>Google reports no calendars on this account.</source>
        <translation>Google no informa de ningún calendario en esta cuenta.</translation>
    </message>
    <message>
        <source>Microsoft reports no calendars on this account.</source>
        <translation>Microsoft no informa de ningún calendario en esta cuenta.</translation>
    </message>
    <message>
        <source>Microsoft Account</source>
        <translation>Cuenta de Microsoft</translation>
    </message>
    <message>
        <source>You signed in as %1, but this account belongs to %2.</source>
        <translation>Inició sesión como %1, pero esta cuenta pertenece a %2.</translation>
    </message>
    <message>
        <source>The system keyring refused to store the sign-in, so nothing was added. Unlock or set up the keyring and try again.</source>
        <translation>El llavero del sistema no aceptó guardar el inicio de sesión, así que no se añadió nada. Desbloquee o configure el llavero e inténtelo de nuevo.</translation>
    </message>
    <message>
        <source>Database Error</source>
        <translation>Error de base de datos</translation>
    </message>
    <message>
        <source>The account row this sign-in was bound to no longer exists.</source>
        <translation>La cuenta a la que pertenecía este inicio de sesión ya no existe.</translation>
    </message>
    <message>
        <source>Could not save the Google account row.</source>
        <translation>No se pudo guardar la cuenta de Google.</translation>
    </message>
    <message>
        <source>Could not save the Microsoft account row.</source>
        <translation>No se pudo guardar la cuenta de Microsoft.</translation>
    </message>
    <message>
        <source>Preparing to share…</source>
        <translation>Preparando para compartir…</translation>
    </message>
    <message>
        <source>Share…</source>
        <translation>Compartir…</translation>
    </message>
    <message>
        <source>Share Calendar</source>
        <translation>Compartir calendario</translation>
    </message>
    <message>
        <source>Sign in to Velmora to share calendars.</source>
        <translation>Inicia sesión en Velmora para compartir calendarios.</translation>
    </message>
    <message>
        <source>Couldn&apos;t prepare calendar</source>
        <translation>No se pudo preparar el calendario</translation>
    </message>
    <message>
        <source>Sharing: %1</source>
        <translation>Compartiendo: %1</translation>
    </message>
    <message>
        <source>People you share with see the same events and changes you do. Sharing doesn&apos;t merge calendars; they keep their own calendar list.</source>
        <translation>Las personas con las que compartes ven los mismos eventos y cambios que tú. Compartir no combina calendarios; cada uno conserva su propia lista de calendarios.</translation>
    </message>
    <message>
        <source>Shared with</source>
        <translation>Compartido con</translation>
    </message>
    <message>
        <source>Add people</source>
        <translation>Añadir personas</translation>
    </message>
    <message>
        <source>Not shared with anyone yet.</source>
        <translation>Aún no se ha compartido con nadie.</translation>
    </message>
    <message>
        <source>Add family members or teammates to your Velmora group first, then come back here to share calendars with them.</source>
        <translation>Primero añade a familiares o compañeros a tu grupo de Velmora y luego vuelve aquí para compartir calendarios con ellos.</translation>
    </message>
    <message>
        <source>Everyone in your group already has access</source>
        <translation>Todos los miembros de tu grupo ya tienen acceso</translation>
    </message>
    <message>
        <source>Share</source>
        <translation>Compartir</translation>
    </message>
    <message>
        <source>Remove access</source>
        <translation>Quitar acceso</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Cerrar</translation>
    </message>
    <message>
        <source>Couldn&apos;t share calendar</source>
        <translation>No se pudo compartir el calendario</translation>
    </message>
    <message>
        <source>Couldn&apos;t remove person</source>
        <translation>No se pudo quitar a la persona</translation>
    </message>
    <message>
        <source>Stop sharing?</source>
        <translation>¿Dejar de compartir?</translation>
    </message>
    <message>
        <source>%1 will no longer see this calendar&apos;s events on any of their devices. Continue?</source>
        <translation>%1 ya no verá los eventos de este calendario en ninguno de sus dispositivos. ¿Continuar?</translation>
    </message>
    <message>
        <source>%1 · from another device, not connected yet</source>
        <translation>%1 · de otro dispositivo, aún sin conectar</translation>
    </message>
    <message>
        <source>%1 · removed on another device, holds unsent changes</source>
        <translation>%1 · eliminada en otro dispositivo, tiene cambios sin enviar</translation>
    </message>
    <message>
        <source>Connect…</source>
        <translation>Conectar…</translation>
    </message>
    <message>
        <source>(no server)</source>
        <translation>(sin servidor)</translation>
    </message>
    <message>
        <source>(no user name)</source>
        <translation>(sin nombre de usuario)</translation>
    </message>
    <message>
        <source>Connect Account</source>
        <translation>Conectar cuenta</translation>
    </message>
    <message>
        <source>Connect to %1 as %2?</source>
        <translation>¿Conectar con %1 como %2?</translation>
    </message>
    <message>
        <source>%1 · %2</source>
        <translation>%1 · %2</translation>
    </message>
    <message>
        <source>Answer which Velmora account this device uses before sharing calendars.</source>
        <translation>Indique qué cuenta de Velmora usa este dispositivo antes de compartir calendarios.</translation>
    </message>
    <message>
        <source>Connect to %1 as %2? Your password will also be sent to %3.</source>
        <translation>¿Conectar con %1 como %2? Su contraseña también se enviará a %3.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; was not deleted: the account&apos;s password could not be read from the system keyring, so nothing was sent to the server. The calendar stays as it was.</source>
        <translation>«%1» no se eliminó: no se pudo leer la contraseña de la cuenta del llavero del sistema, así que no se envió nada al servidor. El calendario queda como estaba.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; could not be deleted on the server: %2.

The calendar still exists on the server and stays here; it keeps syncing.</source>
        <translation>No se pudo eliminar «%1» en el servidor: %2.

El calendario sigue existiendo en el servidor y se queda aquí; se sigue sincronizando.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; was not deleted: its account changed while the password was read, so nothing was sent to the server. The calendar stays as it was.</source>
        <translation>«%1» no se eliminó: su cuenta cambió mientras se leía la contraseña, así que no se envió nada al servidor. El calendario queda como estaba.</translation>
    </message>
    <message>
        <source>%1 · password needed: no system keyring (Secret Service) is available to keep it</source>
        <translation>%1 · se necesita la contraseña: no hay ningún llavero del sistema (Secret Service) para guardarla</translation>
    </message>
</context>
<context>
    <name>ManageTemplatesDialog</name>
    <message>
        <source>Event Templates</source>
        <translation>Plantillas de eventos</translation>
    </message>
    <message>
        <source>Templates pre-fill the new-event form. Double-click to edit.</source>
        <translation>Las plantillas rellenan el formulario de nuevo evento. Haz doble clic para editar.</translation>
    </message>
    <message>
        <source>Add…</source>
        <translation>Añadir…</translation>
    </message>
    <message>
        <source>Edit…</source>
        <translation>Editar…</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Eliminar</translation>
    </message>
    <message>
        <source>(no title)</source>
        <translation>(sin título)</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>Could not save the template.</source>
        <translation>No se pudo guardar la plantilla.</translation>
    </message>
    <message>
        <source>Delete template?</source>
        <translation>¿Eliminar la plantilla?</translation>
    </message>
    <message>
        <source>Delete the template &quot;%1&quot;? Events already created from it are unaffected.</source>
        <translation>¿Eliminar la plantilla «%1»? Los eventos ya creados con ella no cambian.</translation>
    </message>
    <message>
        <source>No templates yet. Add one to pre-fill the new-event form.</source>
        <translation>Aún no hay plantillas. Añada una para rellenar el formulario de nuevos eventos.</translation>
    </message>
</context>
<context>
    <name>ManageViewsDialog</name>
    <message>
        <source>Manage Calendar Groups</source>
        <translation>Gestionar grupos de calendarios</translation>
    </message>
    <message>
        <source>Calendar Groups</source>
        <translation>Grupos de calendarios</translation>
    </message>
    <message>
        <source>Drag a row to change the order groups appear in the picker. Use Edit to change which calendars a group includes, or Delete to remove a group.</source>
        <translation>Arrastra una fila para cambiar el orden en que aparecen los grupos en el selector. Usa Editar para cambiar los calendarios de un grupo o Eliminar para quitarlo.</translation>
    </message>
    <message>
        <source>Add group…</source>
        <translation>Añadir grupo…</translation>
    </message>
    <message>
        <source>Edit…</source>
        <translation>Editar…</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Eliminar</translation>
    </message>
    <message>
        <source>(no groups yet)</source>
        <translation>(aún no hay grupos)</translation>
    </message>
    <message>
        <source>Built-in group</source>
        <translation>Grupo integrado</translation>
    </message>
    <message>
        <source>&quot;All Calendars&quot; is the fallback group. It can be renamed but not deleted.</source>
        <translation>«Todos los calendarios» es el grupo de reserva. Se puede renombrar, pero no eliminar.</translation>
    </message>
    <message>
        <source>Delete group?</source>
        <translation>¿Eliminar el grupo?</translation>
    </message>
    <message>
        <source>Delete &quot;%1&quot;? You can recreate it later.</source>
        <translation>¿Eliminar «%1»? Puedes volver a crearlo más tarde.</translation>
    </message>
</context>
<context>
    <name>Microsoft::AuthService</name>
    <message>
        <source>Microsoft OAuth credentials are not configured in this build. See .env.example.</source>
        <translation>Las credenciales OAuth de Microsoft no están configuradas en esta compilación. Consulte .env.example.</translation>
    </message>
    <message>
        <source>Could not bind a local port for the Microsoft sign-in callback: %1</source>
        <translation>No se pudo abrir un puerto local para la respuesta del inicio de sesión de Microsoft: %1</translation>
    </message>
    <message>
        <source>Could not launch the system browser for Microsoft sign-in.</source>
        <translation>No se pudo abrir el navegador del sistema para iniciar sesión en Microsoft.</translation>
    </message>
    <message>
        <source>Microsoft denied the sign-in: %1</source>
        <translation>Microsoft rechazó el inicio de sesión: %1</translation>
    </message>
    <message>
        <source>Microsoft did not return an authorization code.</source>
        <translation>Microsoft no devolvió un código de autorización.</translation>
    </message>
    <message>
        <source>Microsoft did not return an access token.</source>
        <translation>Microsoft no devolvió un token de acceso.</translation>
    </message>
    <message>
        <source>Microsoft did not return a refresh token. Verify offline_access is in the scopes configured for this app.</source>
        <translation>Microsoft no devolvió un token de actualización. Compruebe que offline_access está entre los ámbitos configurados para esta aplicación.</translation>
    </message>
    <message>
        <source>Microsoft OAuth credentials are not configured.</source>
        <translation>Las credenciales OAuth de Microsoft no están configuradas.</translation>
    </message>
    <message>
        <source>Microsoft&apos;s response had no access_token.</source>
        <translation>La respuesta de Microsoft no tenía access_token.</translation>
    </message>
</context>
<context>
    <name>Microsoft::CalendarClient</name>
    <message>
        <source>No Microsoft access token available.</source>
        <translation>No hay ningún token de acceso de Microsoft disponible.</translation>
    </message>
    <message>
        <source>Microsoft rejected /me/calendars (HTTP %1): %2</source>
        <translation>Microsoft rechazó /me/calendars (HTTP %1): %2</translation>
    </message>
    <message>
        <source>Microsoft rejected events list (HTTP %1): %2</source>
        <translation>Microsoft rechazó la lista de eventos (HTTP %1): %2</translation>
    </message>
    <message>
        <source>Microsoft sent a page link to another server; the listing was stopped.</source>
        <translation>Microsoft envió un enlace de página a otro servidor; se detuvo la lista.</translation>
    </message>
    <message>
        <source>Microsoft&apos;s event listing did not come to an end; it was stopped.</source>
        <translation>La lista de eventos de Microsoft no terminaba; se detuvo.</translation>
    </message>
    <message>
        <source>Microsoft rejected the occurrences of a series (HTTP %1): %2</source>
        <translation>Microsoft rechazó las repeticiones de una serie (HTTP %1): %2</translation>
    </message>
    <message>
        <source>No Microsoft access token.</source>
        <translation>No hay token de acceso de Microsoft.</translation>
    </message>
    <message>
        <source>Microsoft rejected events.insert: %1</source>
        <translation>Microsoft rechazó events.insert: %1</translation>
    </message>
    <message>
        <source>Microsoft rejected events.update: %1</source>
        <translation>Microsoft rechazó events.update: %1</translation>
    </message>
    <message>
        <source>Microsoft rejected events.delete: %1</source>
        <translation>Microsoft rechazó events.delete: %1</translation>
    </message>
    <message>
        <source>Microsoft refused the response (HTTP %1).</source>
        <translation>Microsoft rechazó la respuesta (HTTP %1).</translation>
    </message>
    <message>
        <source>Microsoft could not read the event (HTTP %1): %2</source>
        <translation>Microsoft no pudo leer el evento (HTTP %1): %2</translation>
    </message>
    <message>
        <source>Microsoft has no occurrence of this series at that time.</source>
        <translation>Microsoft no tiene ninguna repetición de esta serie en ese momento.</translation>
    </message>
    <message>
        <source>Microsoft&apos;s calendar list did not come to an end; it was stopped.</source>
        <translation>La lista de calendarios de Microsoft no terminaba; se detuvo.</translation>
    </message>
</context>
<context>
    <name>Microsoft::SyncClient</name>
    <message>
        <source>No saved Microsoft credentials. Sign in again.</source>
        <translation>No hay credenciales de Microsoft guardadas. Inicie sesión de nuevo.</translation>
    </message>
    <message>
        <source>Microsoft token refresh failed: %1</source>
        <translation>No se pudo renovar el token de Microsoft: %1</translation>
    </message>
    <message>
        <source>Microsoft accounts can&apos;t take back a response. Accept, decline, or answer tentatively instead.</source>
        <translation>Las cuentas de Microsoft no permiten retirar una respuesta. Acepte, rechace o responda con un quizás.</translation>
    </message>
    <message>
        <source>Microsoft can&apos;t hold this event&apos;s repeat rule; the change waits on this device.</source>
        <translation>Microsoft no admite la regla de repetición de este evento; el cambio queda pendiente en este dispositivo.</translation>
    </message>
</context>
<context>
    <name>MonthGridWidget</name>
    <message numerus="yes">
        <source>+%n more</source>
        <translation>
            <numerusform>+%n más</numerusform>
            <numerusform>+%n más</numerusform>
        </translation>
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
    <message>
        <source>%1 at %2</source>
        <translation>%1 a las %2</translation>
    </message>
</context>
<context>
    <name>OAuthProgressDialog</name>
    <message>
        <source>Sign in to %1</source>
        <translation>Iniciar sesión en %1</translation>
    </message>
    <message>
        <source>Continue sign-in in your browser</source>
        <translation>Continúe el inicio de sesión en su navegador</translation>
    </message>
    <message>
        <source>Velmora Calendar opened your default browser to sign in to %1. Once you finish there, the app will pick up automatically.

If your browser didn&apos;t open, or you closed the tab by mistake, click Cancel and try again.</source>
        <translation>Velmora Calendar abrió su navegador predeterminado para iniciar sesión en %1. Cuando termine allí, la aplicación continuará sola.

Si el navegador no se abrió o cerró la pestaña por error, pulse Cancelar e inténtelo de nuevo.</translation>
    </message>
</context>
<context>
    <name>OAuthSignIn</name>
    <message>
        <source>Sign-in cancelled.</source>
        <translation>Inicio de sesión cancelado.</translation>
    </message>
    <message>
        <source>Token exchange failed (HTTP %1): %2</source>
        <translation>El intercambio de tokens falló (HTTP %1): %2</translation>
    </message>
    <message>
        <source>Token refresh failed (HTTP %1): %2</source>
        <translation>La renovación del token falló (HTTP %1): %2</translation>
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
    <name>PdfExportDialog</name>
    <message numerus="yes">
        <source>%1  →  %2  ·  %n event(s)</source>
        <translation>
            <numerusform>%1  →  %2  ·  %n evento</numerusform>
            <numerusform>%1  →  %2  ·  %n eventos</numerusform>
        </translation>
    </message>
    <message>
        <source>All-day</source>
        <translation>Todo el día</translation>
    </message>
    <message>
        <source>Export Agenda PDF</source>
        <translation>Exportar agenda en PDF</translation>
    </message>
    <message>
        <source>Velmora Calendar — Agenda</source>
        <translation>Velmora Calendar — Agenda</translation>
    </message>
    <message>
        <source>&amp;Title:</source>
        <translation>&amp;Título:</translation>
    </message>
    <message>
        <source>&amp;From:</source>
        <translation>&amp;Desde:</translation>
    </message>
    <message>
        <source>T&amp;o:</source>
        <translation>&amp;Hasta:</translation>
    </message>
    <message>
        <source>Events use the active View&apos;s calendars, filtered through your current filter rules — the PDF mirrors what&apos;s on screen.</source>
        <translation>Los eventos usan los calendarios del grupo activo, filtrados por tus reglas de filtro actuales: el PDF refleja lo que ves en pantalla.</translation>
    </message>
    <message>
        <source>Save PDF…</source>
        <translation>Guardar PDF…</translation>
    </message>
    <message>
        <source>Range invalid</source>
        <translation>Intervalo no válido</translation>
    </message>
    <message>
        <source>The end date is before the start date.</source>
        <translation>La fecha de fin es anterior a la de inicio.</translation>
    </message>
    <message>
        <source>Save Agenda PDF</source>
        <translation>Guardar agenda en PDF</translation>
    </message>
    <message>
        <source>PDF Documents (*.pdf)</source>
        <translation>Documentos PDF (*.pdf)</translation>
    </message>
    <message>
        <source>Couldn&apos;t write the PDF</source>
        <translation>No se pudo escribir el PDF</translation>
    </message>
    <message>
        <source>Exported</source>
        <translation>Exportado</translation>
    </message>
    <message numerus="yes">
        <source>Wrote %n event(s) to %1.</source>
        <translation>
            <numerusform>Se escribió %n evento en %1.</numerusform>
            <numerusform>Se escribieron %n eventos en %1.</numerusform>
        </translation>
    </message>
    <message>
        <source>The PDF could not be started.</source>
        <translation>No se pudo empezar el PDF.</translation>
    </message>
    <message>
        <source>The PDF could not be completed.</source>
        <translation>No se pudo completar el PDF.</translation>
    </message>
</context>
<context>
    <name>ProviderSync</name>
    <message>
        <source>Parent account missing</source>
        <translation>Falta la cuenta a la que pertenece</translation>
    </message>
    <message>
        <source>The system keyring did not store the renewed sign-in.</source>
        <translation>El llavero del sistema no guardó el inicio de sesión renovado.</translation>
    </message>
    <message>
        <source>The calendar&apos;s changes could not be listed: its full listing expired at once.</source>
        <translation>No se pudieron obtener los cambios del calendario: su lista completa caducó al instante.</translation>
    </message>
    <message>
        <source>The calendar&apos;s events could not be saved.</source>
        <translation>No se pudieron guardar los eventos del calendario.</translation>
    </message>
    <message numerus="yes">
        <source>%n event(s) failed to save locally; will retry next sync.</source>
        <translation>
            <numerusform>%n evento no se pudo guardar en este equipo; se reintentará en la próxima sincronización.</numerusform>
            <numerusform>%n eventos no se pudieron guardar en este equipo; se reintentará en la próxima sincronización.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n change(s) could not be sent to %1: %2</source>
        <translation>
            <numerusform>%n cambio no se pudo enviar a %1: %2</numerusform>
            <numerusform>%n cambios no se pudieron enviar a %1: %2</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n change(s) on the server were replaced by yours</source>
        <translation>
            <numerusform>%n cambio del servidor fue reemplazado por el suyo</numerusform>
            <numerusform>%n cambios del servidor fueron reemplazados por los suyos</numerusform>
        </translation>
    </message>
    <message>
        <source>&quot;%1&quot; was deleted on the server; your changes put it back.</source>
        <translation>«%1» se eliminó en el servidor; sus cambios lo restauraron.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; was changed on the server, so it was not deleted.</source>
        <translation>«%1» se cambió en el servidor, así que no se eliminó.</translation>
    </message>
    <message>
        <source>The system keyring did not answer, so the saved sign-in could not be read. Sync again once the keyring answers.</source>
        <translation>El llavero del sistema no respondió, así que no se pudo leer el inicio de sesión guardado. Sincronice de nuevo cuando el llavero responda.</translation>
    </message>
    <message>
        <source>The system keyring is locked, so the saved sign-in could not be read. Unlock it and sync again.</source>
        <translation>El llavero del sistema está bloqueado, así que no se pudo leer el inicio de sesión guardado. Desbloquéelo y sincronice de nuevo.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; was changed on the server again while it was being deleted; the next sync tries again.</source>
        <translation>«%1» se volvió a cambiar en el servidor mientras se eliminaba; la próxima sincronización lo intentará de nuevo.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; was changed on the server again while your change was being sent; the next sync tries again.</source>
        <translation>«%1» se volvió a cambiar en el servidor mientras se enviaba su cambio; la próxima sincronización lo intentará de nuevo.</translation>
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
    <message numerus="yes">
        <source>+%n more</source>
        <translation>
            <numerusform>+%n más</numerusform>
            <numerusform>+%n más</numerusform>
        </translation>
    </message>
    <message>
        <source>↳ subtask</source>
        <translation>↳ subtarea</translation>
    </message>
    <message>
        <source>High</source>
        <translation>Alta</translation>
    </message>
    <message>
        <source>Medium</source>
        <translation>Media</translation>
    </message>
    <message>
        <source>Low</source>
        <translation>Baja</translation>
    </message>
    <message>
        <source>Today</source>
        <translation>Hoy</translation>
    </message>
    <message>
        <source>Tomorrow</source>
        <translation>Mañana</translation>
    </message>
    <message>
        <source>Yesterday</source>
        <translation>Ayer</translation>
    </message>
    <message>
        <source>Are you sure?</source>
        <translation>¿Seguro?</translation>
    </message>
    <message>
        <source>Type DELETE to permanently delete &quot;%1&quot;. This cannot be undone.</source>
        <translation>Escribe DELETE para borrar «%1» definitivamente. No se puede deshacer.</translation>
    </message>
    <message>
        <source>Type DELETE</source>
        <translation>Escribe DELETE</translation>
    </message>
    <message>
        <source>Delete Permanently</source>
        <translation>Borrar definitivamente</translation>
    </message>
    <message>
        <source>Delete &quot;%1&quot; and all of its events?</source>
        <translation>¿Borrar «%1» y todos sus eventos?</translation>
    </message>
    <message numerus="yes">
        <source>This calendar contains %n event(s).</source>
        <translation>
            <numerusform>Este calendario contiene %n evento.</numerusform>
            <numerusform>Este calendario contiene %n eventos.</numerusform>
        </translation>
    </message>
    <message>
        <source>This will delete the calendar from the CalDAV server for everyone with access.</source>
        <translation>Esto borrará el calendario del servidor CalDAV para todas las personas con acceso.</translation>
    </message>
    <message>
        <source>Delete Calendar?</source>
        <translation>¿Borrar el calendario?</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Borrar</translation>
    </message>
    <message>
        <source>5 minutes before</source>
        <translation>5 minutos antes</translation>
    </message>
    <message>
        <source>10 minutes before</source>
        <translation>10 minutos antes</translation>
    </message>
    <message>
        <source>15 minutes before</source>
        <translation>15 minutos antes</translation>
    </message>
    <message>
        <source>30 minutes before</source>
        <translation>30 minutos antes</translation>
    </message>
    <message>
        <source>1 hour before</source>
        <translation>1 hora antes</translation>
    </message>
    <message>
        <source>2 hours before</source>
        <translation>2 horas antes</translation>
    </message>
    <message>
        <source>1 day before</source>
        <translation>1 día antes</translation>
    </message>
    <message>
        <source>2 days before</source>
        <translation>2 días antes</translation>
    </message>
    <message>
        <source>1 week before</source>
        <translation>1 semana antes</translation>
    </message>
    <message>
        <source>%1 minutes before</source>
        <translation>%1 minutos antes</translation>
    </message>
    <message>
        <source>%1 hours before</source>
        <translation>%1 horas antes</translation>
    </message>
    <message>
        <source>%1 days before</source>
        <translation>%1 días antes</translation>
    </message>
    <message>
        <source>Going</source>
        <translation>Asistirá</translation>
    </message>
    <message>
        <source>Declined</source>
        <translation>Rechazado</translation>
    </message>
    <message>
        <source>Maybe</source>
        <translation>Quizás</translation>
    </message>
    <message>
        <source>Delegated</source>
        <translation>Delegado</translation>
    </message>
    <message>
        <source>No response</source>
        <translation>Sin respuesta</translation>
    </message>
    <message numerus="yes">
        <source>%n day(s) before</source>
        <translation>
            <numerusform>%n día antes</numerusform>
            <numerusform>%n días antes</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n hour(s) before</source>
        <translation>
            <numerusform>%n hora antes</numerusform>
            <numerusform>%n horas antes</numerusform>
        </translation>
    </message>
    <message>
        <source>The calendar is removed from this device only; it stays on its server.</source>
        <translation>El calendario solo se quita de este dispositivo; sigue en su servidor.</translation>
    </message>
    <message>
        <source>Title</source>
        <translation>Título</translation>
    </message>
    <message>
        <source>Calendar</source>
        <translation>Calendario</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>Color</translation>
    </message>
    <message>
        <source>Date and time</source>
        <translation>Fecha y hora</translation>
    </message>
    <message>
        <source>Repeat</source>
        <translation>Repetición</translation>
    </message>
    <message>
        <source>Reminders</source>
        <translation>Recordatorios</translation>
    </message>
    <message>
        <source>Location</source>
        <translation>Ubicación</translation>
    </message>
    <message>
        <source>Notes</source>
        <translation>Notas</translation>
    </message>
    <message>
        <source>Attendees</source>
        <translation>Asistentes</translation>
    </message>
    <message>
        <source>Template name</source>
        <translation>Nombre de la plantilla</translation>
    </message>
    <message>
        <source>All day</source>
        <translation>Todo el día</translation>
    </message>
    <message>
        <source>Duration</source>
        <translation>Duración</translation>
    </message>
    <message>
        <source>Start date</source>
        <translation>Fecha de inicio</translation>
    </message>
    <message>
        <source>Due date</source>
        <translation>Fecha de vencimiento</translation>
    </message>
    <message>
        <source>Priority</source>
        <translation>Prioridad</translation>
    </message>
    <message>
        <source>Completed</source>
        <translation>Completada</translation>
    </message>
    <message>
        <source>Categories</source>
        <translation>Categorías</translation>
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
    <message>
        <source>Created &quot;%1&quot;</source>
        <translation>Creado «%1»</translation>
    </message>
</context>
<context>
    <name>QuickAddDialog</name>
    <message>
        <source>Quick Add</source>
        <translation>Añadir rápido</translation>
    </message>
    <message>
        <source>Type an event or reminder in plain English.</source>
        <translation>Escribe un evento o recordatorio en inglés sencillo.</translation>
    </message>
    <message>
        <source>e.g. &quot;lunch Thursday 1pm&quot;</source>
        <translation>p. ej., «lunch Thursday 1pm»</translation>
    </message>
    <message>
        <source>Couldn&apos;t read the date or time.</source>
        <translation>No se pudo leer la fecha o la hora.</translation>
    </message>
    <message>
        <source>Reminder</source>
        <translation>Recordatorio</translation>
    </message>
    <message>
        <source>To-do</source>
        <translation>Tarea</translation>
    </message>
    <message>
        <source>No due date</source>
        <translation>Sin fecha límite</translation>
    </message>
    <message>
        <source>Event</source>
        <translation>Evento</translation>
    </message>
    <message>
        <source>All-day</source>
        <translation>Todo el día</translation>
    </message>
    <message>
        <source>Couldn&apos;t save event</source>
        <translation>No se pudo guardar el evento</translation>
    </message>
</context>
<context>
    <name>RecurrenceEditDialog</name>
    <message>
        <source>Recurrence</source>
        <translation>Repetición</translation>
    </message>
    <message>
        <source>This rule was made in another app and is kept as it is.</source>
        <translation>Esta regla se creó en otra aplicación y se conserva tal cual.</translation>
    </message>
    <message>
        <source>Replace…</source>
        <translation>Reemplazar…</translation>
    </message>
    <message>
        <source>Daily</source>
        <translation>Diariamente</translation>
    </message>
    <message>
        <source>Weekly</source>
        <translation>Semanalmente</translation>
    </message>
    <message>
        <source>Monthly</source>
        <translation>Mensualmente</translation>
    </message>
    <message>
        <source>Yearly</source>
        <translation>Anualmente</translation>
    </message>
    <message>
        <source>Frequency</source>
        <translation>Frecuencia</translation>
    </message>
    <message>
        <source>On day of the month</source>
        <translation>El día del mes</translation>
    </message>
    <message>
        <source>of every month</source>
        <translation>de cada mes</translation>
    </message>
    <message>
        <source>On the nth weekday</source>
        <translation>El enésimo día de la semana</translation>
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
        <source>last</source>
        <translation>último</translation>
    </message>
    <message>
        <source>Monday</source>
        <translation>lunes</translation>
    </message>
    <message>
        <source>Tuesday</source>
        <translation>martes</translation>
    </message>
    <message>
        <source>Wednesday</source>
        <translation>miércoles</translation>
    </message>
    <message>
        <source>Thursday</source>
        <translation>jueves</translation>
    </message>
    <message>
        <source>Friday</source>
        <translation>viernes</translation>
    </message>
    <message>
        <source>Saturday</source>
        <translation>sábado</translation>
    </message>
    <message>
        <source>Sunday</source>
        <translation>domingo</translation>
    </message>
    <message>
        <source>Never</source>
        <translation>Nunca</translation>
    </message>
    <message>
        <source>After</source>
        <translation>Después de</translation>
    </message>
    <message>
        <source>occurrences</source>
        <translation>repeticiones</translation>
    </message>
    <message>
        <source>On</source>
        <translation>El</translation>
    </message>
    <message>
        <source>Ends</source>
        <translation>Termina</translation>
    </message>
    <message numerus="yes">
        <source>Every %n day(s)</source>
        <comment>repeat interval; the number is the number box</comment>
        <translation>
            <numerusform>Cada %n día</numerusform>
            <numerusform>Cada %n días</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Every %n week(s)</source>
        <comment>repeat interval; the number is the number box</comment>
        <translation>
            <numerusform>Cada %n semana</numerusform>
            <numerusform>Cada %n semanas</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Every %n month(s)</source>
        <comment>repeat interval; the number is the number box</comment>
        <translation>
            <numerusform>Cada %n mes</numerusform>
            <numerusform>Cada %n meses</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Every %n year(s)</source>
        <comment>repeat interval; the number is the number box</comment>
        <translation>
            <numerusform>Cada %n año</numerusform>
            <numerusform>Cada %n años</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>RecurringEditScopeDialog</name>
    <message>
        <source>Edit Recurring Event</source>
        <translation>Editar evento periódico</translation>
    </message>
    <message>
        <source>Edit &quot;%1&quot;</source>
        <translation>Editar «%1»</translation>
    </message>
    <message>
        <source>This event repeats. Apply your changes to:</source>
        <translation>Este evento se repite. Aplicar los cambios a:</translation>
    </message>
    <message>
        <source>This event only</source>
        <translation>Solo este evento</translation>
    </message>
    <message>
        <source>Only this occurrence is changed; the rest of the series stays as it was.</source>
        <translation>Solo cambia esta repetición; el resto de la serie queda como estaba.</translation>
    </message>
    <message>
        <source>This and following events</source>
        <translation>Este evento y los siguientes</translation>
    </message>
    <message>
        <source>This occurrence and every later one inherit the change. Past occurrences keep their original times.</source>
        <translation>Esta repetición y todas las posteriores reciben el cambio. Las anteriores conservan sus horas originales.</translation>
    </message>
    <message>
        <source>All events in the series</source>
        <translation>Todos los eventos de la serie</translation>
    </message>
    <message>
        <source>The master event shifts; every occurrence — past and future — moves with it.</source>
        <translation>El evento principal se desplaza; todas las repeticiones, pasadas y futuras, se mueven con él.</translation>
    </message>
    <message>
        <source>Delete Recurring Event</source>
        <translation>Eliminar evento periódico</translation>
    </message>
    <message>
        <source>Delete &quot;%1&quot;</source>
        <translation>Eliminar «%1»</translation>
    </message>
    <message>
        <source>This event repeats. Delete (you can undo with %1):</source>
        <translation>Este evento se repite. Eliminar (puedes deshacerlo con %1):</translation>
    </message>
    <message>
        <source>Only this occurrence is deleted; the rest of the series stays.</source>
        <translation>Solo se elimina esta repetición; el resto de la serie se mantiene.</translation>
    </message>
    <message>
        <source>This occurrence and every later one are deleted; earlier ones stay.</source>
        <translation>Se eliminan esta repetición y todas las posteriores; las anteriores se mantienen.</translation>
    </message>
    <message>
        <source>The whole series is deleted, past and future occurrences alike.</source>
        <translation>Se elimina toda la serie, tanto las repeticiones pasadas como las futuras.</translation>
    </message>
</context>
<context>
    <name>RemindersPane</name>
    <message>
        <source>Reminders</source>
        <translation>Recordatorios</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Borrar</translation>
    </message>
    <message>
        <source>Delete all completed reminders</source>
        <translation>Eliminar todos los recordatorios completados</translation>
    </message>
    <message>
        <source>Completed</source>
        <translation>Completados</translation>
    </message>
    <message>
        <source>Show completed reminders</source>
        <translation>Mostrar recordatorios completados</translation>
    </message>
    <message>
        <source>No reminders yet</source>
        <translation>Aún no hay recordatorios</translation>
    </message>
    <message>
        <source>Add a reminder to get a nudge at the time you set.</source>
        <translation>Añade un recordatorio para recibir un aviso a la hora que elijas.</translation>
    </message>
    <message>
        <source>+ New Reminder</source>
        <translation>+ Nuevo recordatorio</translation>
    </message>
    <message>
        <source>Overdue</source>
        <translation>Vencidos</translation>
    </message>
    <message>
        <source>Today</source>
        <translation>Hoy</translation>
    </message>
    <message>
        <source>Upcoming</source>
        <translation>Próximos</translation>
    </message>
    <message>
        <source>No date</source>
        <translation>Sin fecha</translation>
    </message>
    <message>
        <source>Clear completed reminders?</source>
        <translation>¿Borrar los recordatorios completados?</translation>
    </message>
    <message numerus="yes">
        <source>Delete all %n completed reminder(s)? This cannot be undone.</source>
        <translation>
            <numerusform>¿Eliminar %n recordatorio completado? No se puede deshacer.</numerusform>
            <numerusform>¿Eliminar los %n recordatorios completados? No se puede deshacer.</numerusform>
        </translation>
    </message>
    <message>
        <source>No calendars</source>
        <translation>No hay calendarios</translation>
    </message>
    <message>
        <source>Create a calendar first.</source>
        <translation>Crea primero un calendario.</translation>
    </message>
    <message>
        <source>Edit…</source>
        <translation>Editar…</translation>
    </message>
    <message>
        <source>Mark Incomplete</source>
        <translation>Marcar como pendiente</translation>
    </message>
    <message>
        <source>Mark Complete</source>
        <translation>Marcar como completada</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Eliminar</translation>
    </message>
    <message>
        <source>Delete reminder?</source>
        <translation>¿Eliminar el recordatorio?</translation>
    </message>
    <message>
        <source>Delete &quot;%1&quot;? This cannot be undone.</source>
        <translation>¿Eliminar «%1»? No se puede deshacer.</translation>
    </message>
</context>
<context>
    <name>RestTransport</name>
    <message numerus="yes">
        <source>The server did not answer within %n seconds.</source>
        <translation>
            <numerusform>El servidor no respondió en %n segundo.</numerusform>
            <numerusform>El servidor no respondió en %n segundos.</numerusform>
        </translation>
    </message>
    <message>
        <source>The server&apos;s reply was larger than %1 MB; it was not read.</source>
        <translation>La respuesta del servidor superaba los %1 MB; no se leyó.</translation>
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
    <name>SearchDialog</name>
    <message>
        <source>Search</source>
        <translation>Buscar</translation>
    </message>
    <message>
        <source>Search events by title, location, or notes…</source>
        <translation>Buscar eventos por título, lugar o notas…</translation>
    </message>
    <message>
        <source>Range:</source>
        <translation>Intervalo:</translation>
    </message>
    <message>
        <source>All time</source>
        <translation>Todo</translation>
    </message>
    <message>
        <source>Past 30 days</source>
        <translation>Últimos 30 días</translation>
    </message>
    <message>
        <source>Past 90 days</source>
        <translation>Últimos 90 días</translation>
    </message>
    <message>
        <source>Next 30 days</source>
        <translation>Próximos 30 días</translation>
    </message>
    <message>
        <source>Next 12 months</source>
        <translation>Próximos 12 meses</translation>
    </message>
    <message>
        <source>Calendars</source>
        <translation>Calendarios</translation>
    </message>
    <message>
        <source>Type to search.</source>
        <translation>Escribe para buscar.</translation>
    </message>
    <message>
        <source>Keep typing…</source>
        <translation>Sigue escribiendo…</translation>
    </message>
    <message numerus="yes">
        <source>%n result(s).</source>
        <translation>
            <numerusform>%n resultado.</numerusform>
            <numerusform>%n resultados.</numerusform>
        </translation>
    </message>
    <message>
        <source>No matches in this range.</source>
        <translation>No hay coincidencias en este intervalo.</translation>
    </message>
    <message>
        <source>%1 (all day)</source>
        <translation>%1 (todo el día)</translation>
    </message>
    <message>
        <source>%1, %2 – %3</source>
        <translation>%1, %2 – %3</translation>
    </message>
    <message>
        <source>%1, %2</source>
        <translation>%1, %2</translation>
    </message>
    <message>
        <source>(Untitled)</source>
        <translation>(Sin título)</translation>
    </message>
</context>
<context>
    <name>ServiceAccountControls</name>
    <message>
        <source>Signed in to Velmora</source>
        <translation>Sesión iniciada en Velmora</translation>
    </message>
    <message>
        <source>Velmora sign-in failed: %1</source>
        <translation>No se pudo iniciar sesión en Velmora: %1</translation>
    </message>
    <message>
        <source>Signed out of Velmora</source>
        <translation>Sesión de Velmora cerrada</translation>
    </message>
    <message>
        <source>Signed in to Velmora as %1</source>
        <translation>Sesión iniciada en Velmora como %1</translation>
    </message>
    <message>
        <source>Manage your account</source>
        <translation>Gestiona tu cuenta</translation>
    </message>
    <message>
        <source>Sign in or sign up</source>
        <translation>Inicia sesión o regístrate</translation>
    </message>
    <message>
        <source>The earlier Velmora calendars could not be removed; nothing was synced.</source>
        <translation>No se pudieron quitar los calendarios de Velmora anteriores; no se sincronizó nada.</translation>
    </message>
    <message>
        <source>Velmora Account</source>
        <translation>Cuenta de Velmora</translation>
    </message>
</context>
<context>
    <name>ServiceUserQuestion</name>
    <message>
        <source>another account</source>
        <translation>otra cuenta</translation>
    </message>
    <message>
        <source>You signed in to Velmora as %1, but the Velmora calendars on this computer belong to %2.</source>
        <translation>Has iniciado sesión en Velmora como %1, pero los calendarios de Velmora de este ordenador pertenecen a %2.</translation>
    </message>
    <message>
        <source>Continue as %1 removes the Velmora calendars of %2 and the events of your Personal calendar from this computer, then syncs the calendars of %1. Sign out keeps everything as it is.</source>
        <translation>Continuar como %1 quita de este ordenador los calendarios de Velmora de %2 y los eventos de tu calendario Personal, y después sincroniza los calendarios de %1. Cerrar sesión lo deja todo como está.</translation>
    </message>
    <message>
        <source>Another Velmora Account</source>
        <translation>Otra cuenta de Velmora</translation>
    </message>
    <message>
        <source>Continue as %1</source>
        <translation>Continuar como %1</translation>
    </message>
    <message>
        <source>Sign out</source>
        <translation>Cerrar sesión</translation>
    </message>
</context>
<context>
    <name>SettingsDialog</name>
    <message>
        <source>Preferences</source>
        <translation>Preferencias</translation>
    </message>
    <message>
        <source>Appearance</source>
        <translation>Apariencia</translation>
    </message>
    <message>
        <source>System</source>
        <translation>Sistema</translation>
    </message>
    <message>
        <source>Light</source>
        <translation>Claro</translation>
    </message>
    <message>
        <source>Dark</source>
        <translation>Oscuro</translation>
    </message>
    <message>
        <source>&amp;Theme</source>
        <translation>&amp;Tema</translation>
    </message>
    <message>
        <source>Use default</source>
        <translation>Usar predeterminado</translation>
    </message>
    <message>
        <source>Accent color</source>
        <translation>Color de acento</translation>
    </message>
    <message>
        <source>Small</source>
        <translation>Pequeño</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Predeterminado</translation>
    </message>
    <message>
        <source>Medium</source>
        <translation>Mediano</translation>
    </message>
    <message>
        <source>Large</source>
        <translation>Grande</translation>
    </message>
    <message>
        <source>X-Large</source>
        <translation>Muy grande</translation>
    </message>
    <message>
        <source>&amp;Font size</source>
        <translation>Tamaño de &amp;fuente</translation>
    </message>
    <message>
        <source>Calendar</source>
        <translation>Calendario</translation>
    </message>
    <message>
        <source>System default</source>
        <translation>Predeterminado del sistema</translation>
    </message>
    <message>
        <source>Monday</source>
        <translation>Lunes</translation>
    </message>
    <message>
        <source>Tuesday</source>
        <translation>Martes</translation>
    </message>
    <message>
        <source>Wednesday</source>
        <translation>Miércoles</translation>
    </message>
    <message>
        <source>Thursday</source>
        <translation>Jueves</translation>
    </message>
    <message>
        <source>Friday</source>
        <translation>Viernes</translation>
    </message>
    <message>
        <source>Saturday</source>
        <translation>Sábado</translation>
    </message>
    <message>
        <source>Sunday</source>
        <translation>Domingo</translation>
    </message>
    <message>
        <source>Week starts on</source>
        <translation>La semana empieza el</translation>
    </message>
    <message>
        <source>to</source>
        <translation>a</translation>
    </message>
    <message>
        <source>Workday hours</source>
        <translation>Horario laboral</translation>
    </message>
    <message>
        <source>Show week numbers in mini-cal</source>
        <translation>Mostrar números de semana en el minicalendario</translation>
    </message>
    <message>
        <source>Default for new events</source>
        <translation>Predeterminado para eventos nuevos</translation>
    </message>
    <message>
        <source>Default for new tasks</source>
        <translation>Predeterminado para tareas nuevas</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>Hora</translation>
    </message>
    <message>
        <source>12-hour (1:30 PM)</source>
        <translation>12 horas (1:30 PM)</translation>
    </message>
    <message>
        <source>24-hour (13:30)</source>
        <translation>24 horas (13:30)</translation>
    </message>
    <message>
        <source>Time format</source>
        <translation>Formato de hora</translation>
    </message>
    <message>
        <source>Weather</source>
        <translation>Tiempo</translation>
    </message>
    <message>
        <source>Show weather in calendar headers</source>
        <translation>Mostrar el tiempo en los encabezados del calendario</translation>
    </message>
    <message>
        <source>Configure location and units…</source>
        <translation>Configurar ubicación y unidades…</translation>
    </message>
    <message>
        <source>Startup</source>
        <translation>Inicio</translation>
    </message>
    <message>
        <source>Open at login</source>
        <translation>Abrir al iniciar sesión</translation>
    </message>
    <message>
        <source>Launch Velmora Calendar to the system tray when you log in so calendars keep syncing without you needing to open the window.</source>
        <translation>Inicia Velmora Calendar en la bandeja del sistema al iniciar sesión para que los calendarios sigan sincronizándose sin tener que abrir la ventana.</translation>
    </message>
    <message>
        <source>Close to tray</source>
        <translation>Cerrar a la bandeja</translation>
    </message>
    <message>
        <source>When enabled, clicking the window&apos;s close button hides the window to the system tray instead of quitting. Use File → Quit to actually exit.</source>
        <translation>Si está activado, el botón de cerrar de la ventana la oculta en la bandeja del sistema en lugar de salir. Usa Archivo → Salir para salir de verdad.</translation>
    </message>
    <message>
        <source>Start minimized to tray</source>
        <translation>Iniciar minimizado en la bandeja</translation>
    </message>
    <message>
        <source>Launch directly to the tray without showing the window — pair with Open at login for a fully background-running app.</source>
        <translation>Inicia directamente en la bandeja sin mostrar la ventana; combínalo con Abrir al iniciar sesión para que la aplicación funcione totalmente en segundo plano.</translation>
    </message>
    <message>
        <source>Tasks</source>
        <translation>Tareas</translation>
    </message>
    <message>
        <source>Ask me each time</source>
        <translation>Preguntarme cada vez</translation>
    </message>
    <message>
        <source>Create a new event from the task</source>
        <translation>Crear un evento nuevo a partir de la tarea</translation>
    </message>
    <message>
        <source>Set the task&apos;s start date</source>
        <translation>Fijar la fecha de inicio de la tarea</translation>
    </message>
    <message>
        <source>Set the task&apos;s due date</source>
        <translation>Fijar la fecha de vencimiento de la tarea</translation>
    </message>
    <message>
        <source>When you drag a task from the Tasks pane onto the calendar, Velmora can create a new event from it, fill in the task&apos;s start or due date based on where you dropped it, or ask you each time.</source>
        <translation>Al arrastrar una tarea del panel Tareas al calendario, Velmora puede crear un evento nuevo a partir de ella, fijar la fecha de inicio o de vencimiento según dónde la sueltes, o preguntarte cada vez.</translation>
    </message>
    <message>
        <source>Drop a task onto the calendar:</source>
        <translation>Al soltar una tarea en el calendario:</translation>
    </message>
    <message>
        <source>Cross-device sync</source>
        <translation>Sincronización entre dispositivos</translation>
    </message>
    <message>
        <source>Pick what syncs through your Velmora account to your other devices. Calendar events from Google, Microsoft, and CalDAV servers sync directly with those services and aren&apos;t affected by these toggles.</source>
        <translation>Elige qué se sincroniza a través de tu cuenta de Velmora con tus otros dispositivos. Los eventos de Google, Microsoft y servidores CalDAV se sincronizan directamente con esos servicios y no dependen de estas opciones.</translation>
    </message>
    <message>
        <source>Filters</source>
        <translation>Filtros</translation>
    </message>
    <message>
        <source>Calendar groups</source>
        <translation>Grupos de calendarios</translation>
    </message>
    <message>
        <source>Event templates</source>
        <translation>Plantillas de eventos</translation>
    </message>
    <message>
        <source>App preferences (theme, time format, etc.)</source>
        <translation>Preferencias de la aplicación (tema, formato de hora, etc.)</translation>
    </message>
    <message>
        <source>Account credentials (CalDAV servers and tokens)</source>
        <translation>Credenciales de cuentas (servidores CalDAV y tokens)</translation>
    </message>
    <message>
        <source>CalDAV usernames and app passwords ride alongside the rest of the bucket so a new device picks up your servers without re-entering credentials.</source>
        <translation>Los usuarios y contraseñas de aplicación de CalDAV viajan junto con el resto de los datos, para que un dispositivo nuevo reciba tus servidores sin volver a introducir las credenciales.</translation>
    </message>
    <message>
        <source>Sync now</source>
        <translation>Sincronizar ahora</translation>
    </message>
    <message>
        <source>%1 %</source>
        <translation>%1 %</translation>
    </message>
    <message>
        <source>Sign in to your Velmora account to start syncing.</source>
        <translation>Inicia sesión en tu cuenta de Velmora para empezar a sincronizar.</translation>
    </message>
    <message>
        <source>Syncing…</source>
        <translation>Sincronizando…</translation>
    </message>
    <message>
        <source>(use first available)</source>
        <translation>(usar el primero disponible)</translation>
    </message>
    <message>
        <source>(use last calendar)</source>
        <translation>(usar el último calendario)</translation>
    </message>
    <message>
        <source>Up to date</source>
        <translation>Al día</translation>
    </message>
    <message>
        <source>Sync failed; will retry.</source>
        <translation>La sincronización falló; se reintentará.</translation>
    </message>
    <message>
        <source>Sign-in expired. Please sign in again.</source>
        <translation>La sesión ha caducado. Vuelve a iniciar sesión.</translation>
    </message>
    <message>
        <source>Database Error</source>
        <translation>Error de base de datos</translation>
    </message>
    <message>
        <source>Could not save your preferences.</source>
        <translation>No se pudieron guardar tus preferencias.</translation>
    </message>
    <message>
        <source>Custom accent (%1). Click to change.</source>
        <translation>Acento personalizado (%1). Haz clic para cambiarlo.</translation>
    </message>
    <message>
        <source>Default accent (%1). Click to override.</source>
        <translation>Acento predeterminado (%1). Haz clic para cambiarlo.</translation>
    </message>
    <message>
        <source>This device&apos;s settings could not be sent: %1</source>
        <translation>No se pudieron enviar los ajustes de este dispositivo: %1</translation>
    </message>
    <message>
        <source>Could not change the login entry: %1 could not be written.</source>
        <translation>No se pudo cambiar la entrada de inicio de sesión: no se pudo escribir %1.</translation>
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
    <message>
        <source>The running calendar did not answer in time; whether the command was carried out is unknown.</source>
        <translation>El calendario en ejecución no respondió a tiempo; no se sabe si la orden se llevó a cabo.</translation>
    </message>
    <message>
        <source>Show today&apos;s date</source>
        <translation>Mostrar la fecha de hoy</translation>
    </message>
    <message>
        <source>Open the form for a new event</source>
        <translation>Abrir el formulario de un evento nuevo</translation>
    </message>
    <message>
        <source>--quick-add TEXT</source>
        <translation>--quick-add TEXTO</translation>
    </message>
    <message>
        <source>Add an event, task or reminder from one line of text</source>
        <translation>Añadir un evento, una tarea o un recordatorio a partir de una línea de texto</translation>
    </message>
    <message>
        <source>--ics FILE</source>
        <translation>--ics ARCHIVO</translation>
    </message>
    <message>
        <source>Import the events of an iCalendar file</source>
        <translation>Importar los eventos de un archivo iCalendar</translation>
    </message>
    <message>
        <source>FILE.ics</source>
        <translation>ARCHIVO.ics</translation>
    </message>
    <message>
        <source>Start without showing the window</source>
        <translation>Iniciar sin mostrar la ventana</translation>
    </message>
    <message>
        <source>Show these options and exit</source>
        <translation>Mostrar estas opciones y salir</translation>
    </message>
    <message>
        <source>Usage: %1 [options] [FILE.ics]</source>
        <translation>Uso: %1 [opciones] [ARCHIVO.ics]</translation>
    </message>
    <message>
        <source>Options:</source>
        <translation>Opciones:</translation>
    </message>
    <message>
        <source>When the calendar is already running, the command goes to that window.</source>
        <translation>Si el calendario ya se está ejecutando, la orden se envía a esa ventana.</translation>
    </message>
    <message>
        <source>The option %1 needs a value.</source>
        <translation>La opción %1 necesita un valor.</translation>
    </message>
    <message>
        <source>Unknown option: %1</source>
        <translation>Opción desconocida: %1</translation>
    </message>
</context>
<context>
    <name>SyncDriver</name>
    <message>
        <source>Syncing %1: %2 events…</source>
        <translation>Sincronizando %1: %2 eventos…</translation>
    </message>
    <message numerus="yes">
        <source>Discovered %n new calendar(s).</source>
        <translation>
            <numerusform>Se encontró %n calendario nuevo.</numerusform>
            <numerusform>Se encontraron %n calendarios nuevos.</numerusform>
        </translation>
    </message>
    <message>
        <source>All caught up, nothing waiting to sync.</source>
        <translation>Todo al día, nada pendiente de sincronizar.</translation>
    </message>
    <message>
        <source>No sync accounts configured. Add one in Calendar Accounts.</source>
        <translation>No hay cuentas de sincronización configuradas. Añada una en Cuentas de calendario.</translation>
    </message>
    <message numerus="yes">
        <source>Cleared %n calendar sync token(s), running full sync…</source>
        <translation>
            <numerusform>Se borró %n token de sincronización, sincronizando todo…</numerusform>
            <numerusform>Se borraron %n tokens de sincronización, sincronizando todo…</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n account(s) could not sync: password needed</source>
        <translation>
            <numerusform>%n cuenta no se pudo sincronizar: falta la contraseña</numerusform>
            <numerusform>%n cuentas no se pudieron sincronizar: falta la contraseña</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Synced %n event(s)</source>
        <translation>
            <numerusform>%n evento sincronizado</numerusform>
            <numerusform>%n eventos sincronizados</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Syncing %n account(s)…</source>
        <translation>
            <numerusform>Sincronizando %n cuenta…</numerusform>
            <numerusform>Sincronizando %n cuentas…</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Synced %n task(s)</source>
        <translation>
            <numerusform>%n tarea sincronizada</numerusform>
            <numerusform>%n tareas sincronizadas</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Synced %n event(s) and %1</source>
        <translation>
            <numerusform>%n evento y %1 sincronizados</numerusform>
            <numerusform>%n eventos y %1 sincronizados</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n task(s)</source>
        <translation>
            <numerusform>%n tarea</numerusform>
            <numerusform>%n tareas</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n account(s) could not sync: no system keyring (Secret Service) is available to keep the password</source>
        <translation>
            <numerusform>%n cuenta no se pudo sincronizar: no hay ningún llavero del sistema (Secret Service) para guardar la contraseña</numerusform>
            <numerusform>%n cuentas no se pudieron sincronizar: no hay ningún llavero del sistema (Secret Service) para guardar la contraseña</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>TaskDetailsPopover</name>
    <message>
        <source>Today</source>
        <translation>Hoy</translation>
    </message>
    <message>
        <source>Tomorrow</source>
        <translation>Mañana</translation>
    </message>
    <message>
        <source>Yesterday</source>
        <translation>Ayer</translation>
    </message>
    <message>
        <source>Edit…</source>
        <translation>Editar…</translation>
    </message>
    <message>
        <source>Add Subtask</source>
        <translation>Añadir subtarea</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Eliminar</translation>
    </message>
    <message>
        <source>(Untitled task)</source>
        <translation>(Tarea sin título)</translation>
    </message>
    <message>
        <source>High</source>
        <translation>Alta</translation>
    </message>
    <message>
        <source>Medium</source>
        <translation>Media</translation>
    </message>
    <message>
        <source>Low</source>
        <translation>Baja</translation>
    </message>
    <message>
        <source>%1 priority</source>
        <translation>Prioridad %1</translation>
    </message>
    <message>
        <source>(Untitled event)</source>
        <translation>(Evento sin título)</translation>
    </message>
    <message>
        <source>Linked event:</source>
        <translation>Evento vinculado:</translation>
    </message>
    <message>
        <source>Linked events:</source>
        <translation>Eventos vinculados:</translation>
    </message>
    <message>
        <source>Mark incomplete</source>
        <translation>Marcar como pendiente</translation>
    </message>
    <message>
        <source>Mark complete</source>
        <translation>Marcar como completada</translation>
    </message>
    <message>
        <source>Task</source>
        <translation>Tarea</translation>
    </message>
    <message>
        <source>Delete task?</source>
        <translation>¿Eliminar tarea?</translation>
    </message>
    <message>
        <source>Delete &quot;%1&quot;? This cannot be undone.</source>
        <translation>¿Eliminar «%1»? No se puede deshacer.</translation>
    </message>
    <message>
        <source>Starts %1</source>
        <translation>Empieza %1</translation>
    </message>
</context>
<context>
    <name>TaskDrop</name>
    <message>
        <source>Couldn&apos;t update task — see log.</source>
        <translation>No se pudo actualizar la tarea; consulte el registro.</translation>
    </message>
    <message>
        <source>Task</source>
        <translation>Tarea</translation>
    </message>
    <message>
        <source>Set start date for &quot;%1&quot; to %2</source>
        <translation>Fecha de inicio de «%1» fijada en %2</translation>
    </message>
    <message>
        <source>Set due date for &quot;%1&quot; to %2</source>
        <translation>Fecha de vencimiento de «%1» fijada en %2</translation>
    </message>
    <message>
        <source>Create event from task</source>
        <translation>Crear evento a partir de la tarea</translation>
    </message>
    <message>
        <source>Set start date</source>
        <translation>Fijar fecha de inicio</translation>
    </message>
    <message>
        <source>Set due date</source>
        <translation>Fijar fecha de vencimiento</translation>
    </message>
</context>
<context>
    <name>TaskFormDialog</name>
    <message>
        <source>Edit Task</source>
        <translation>Editar tarea</translation>
    </message>
    <message>
        <source>New Task</source>
        <translation>Nueva tarea</translation>
    </message>
    <message>
        <source>Subtasks stay in their parent task&apos;s calendar.</source>
        <translation>Las subtareas permanecen en el calendario de su tarea principal.</translation>
    </message>
    <message>
        <source>Edit task</source>
        <translation>Editar tarea</translation>
    </message>
    <message>
        <source>New task</source>
        <translation>Nueva tarea</translation>
    </message>
    <message>
        <source>Update the task and save to apply.</source>
        <translation>Actualiza la tarea y guarda para aplicar los cambios.</translation>
    </message>
    <message>
        <source>Drop a quick to-do; due date and priority are optional.</source>
        <translation>Anota una tarea rápida; la fecha de vencimiento y la prioridad son opcionales.</translation>
    </message>
    <message>
        <source>Buy birthday gift, prep Q1 report…</source>
        <translation>Comprar regalo de cumpleaños, preparar informe del T1…</translation>
    </message>
    <message>
        <source>&amp;Title</source>
        <translation>&amp;Título</translation>
    </message>
    <message>
        <source>&amp;Calendar</source>
        <translation>&amp;Calendario</translation>
    </message>
    <message>
        <source>Set start date</source>
        <translation>Fijar fecha de inicio</translation>
    </message>
    <message>
        <source>&amp;Starts</source>
        <translation>&amp;Inicio</translation>
    </message>
    <message>
        <source>Set due date</source>
        <translation>Fijar fecha de vencimiento</translation>
    </message>
    <message>
        <source>&amp;Due</source>
        <translation>&amp;Vence</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Añadir</translation>
    </message>
    <message>
        <source>Re&amp;minders</source>
        <translation>Reco&amp;rdatorios</translation>
    </message>
    <message>
        <source>Does not repeat</source>
        <translation>No se repite</translation>
    </message>
    <message>
        <source>&amp;Repeat</source>
        <translation>&amp;Repetir</translation>
    </message>
    <message>
        <source>Due date</source>
        <translation>Fecha de vencimiento</translation>
    </message>
    <message>
        <source>Completion date</source>
        <translation>Fecha de finalización</translation>
    </message>
    <message>
        <source>Due date: next due = current due + interval.
Completion date: next due = today + interval.</source>
        <translation>Fecha de vencimiento: próximo vencimiento = vencimiento actual + intervalo.
Fecha de finalización: próximo vencimiento = hoy + intervalo.</translation>
    </message>
    <message>
        <source>Repeats &amp;from</source>
        <translation>Repetir &amp;desde</translation>
    </message>
    <message>
        <source>— None</source>
        <translation>— Ninguna</translation>
    </message>
    <message>
        <source>● High</source>
        <translation>● Alta</translation>
    </message>
    <message>
        <source>● Medium</source>
        <translation>● Media</translation>
    </message>
    <message>
        <source>● Low</source>
        <translation>● Baja</translation>
    </message>
    <message>
        <source>&amp;Priority</source>
        <translation>&amp;Prioridad</translation>
    </message>
    <message>
        <source>Completed</source>
        <translation>Completada</translation>
    </message>
    <message>
        <source>e.g. Personal, Health, Errands</source>
        <translation>p. ej., Personal, Salud, Recados</translation>
    </message>
    <message>
        <source>&amp;Categories</source>
        <translation>Ca&amp;tegorías</translation>
    </message>
    <message>
        <source>Steps, links, context…</source>
        <translation>Pasos, enlaces, contexto…</translation>
    </message>
    <message>
        <source>&amp;Notes</source>
        <translation>&amp;Notas</translation>
    </message>
    <message>
        <source>Save changes</source>
        <translation>Guardar cambios</translation>
    </message>
    <message>
        <source>Create task</source>
        <translation>Crear tarea</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>No reminders</source>
        <translation>Sin recordatorios</translation>
    </message>
    <message>
        <source>Remove reminder</source>
        <translation>Quitar recordatorio</translation>
    </message>
    <message>
        <source>At due time</source>
        <translation>A la hora de vencimiento</translation>
    </message>
    <message numerus="yes">
        <source>%n minutes before</source>
        <translation>
            <numerusform>%n minuto antes</numerusform>
            <numerusform>%n minutos antes</numerusform>
        </translation>
    </message>
    <message>
        <source>1 hour before</source>
        <translation>1 hora antes</translation>
    </message>
    <message numerus="yes">
        <source>%n hours before</source>
        <translation>
            <numerusform>%n hora antes</numerusform>
            <numerusform>%n horas antes</numerusform>
        </translation>
    </message>
    <message>
        <source>1 day before</source>
        <translation>1 día antes</translation>
    </message>
    <message numerus="yes">
        <source>%n days before</source>
        <translation>
            <numerusform>%n día antes</numerusform>
            <numerusform>%n días antes</numerusform>
        </translation>
    </message>
    <message>
        <source>Edit Reminder</source>
        <translation>Editar recordatorio</translation>
    </message>
    <message>
        <source>New Reminder</source>
        <translation>Nuevo recordatorio</translation>
    </message>
    <message>
        <source>Edit reminder</source>
        <translation>Editar recordatorio</translation>
    </message>
    <message>
        <source>New reminder</source>
        <translation>Nuevo recordatorio</translation>
    </message>
    <message>
        <source>A reminder is a to-do that nudges you at the time you set.</source>
        <translation>Un recordatorio es una tarea que te avisa a la hora que elijas.</translation>
    </message>
    <message>
        <source>Remind me</source>
        <translation>Recordarme</translation>
    </message>
    <message>
        <source>Tags</source>
        <translation>Etiquetas</translation>
    </message>
    <message>
        <source>Create reminder</source>
        <translation>Crear recordatorio</translation>
    </message>
    <message>
        <source>Title required</source>
        <translation>Título obligatorio</translation>
    </message>
    <message>
        <source>Please enter a title for the task.</source>
        <translation>Introduce un título para la tarea.</translation>
    </message>
    <message>
        <source>No calendars</source>
        <translation>No hay calendarios</translation>
    </message>
    <message>
        <source>Create a calendar first.</source>
        <translation>Crea primero un calendario.</translation>
    </message>
    <message>
        <source>Database Error</source>
        <translation>Error de base de datos</translation>
    </message>
    <message>
        <source>Could not save the task.</source>
        <translation>No se pudo guardar la tarea.</translation>
    </message>
    <message>
        <source>New Subtask</source>
        <translation>Nueva subtarea</translation>
    </message>
    <message>
        <source>New subtask</source>
        <translation>Nueva subtarea</translation>
    </message>
    <message>
        <source>New Subtask of &quot;%1&quot;</source>
        <translation>Nueva subtarea de «%1»</translation>
    </message>
    <message>
        <source>New subtask of &quot;%1&quot;</source>
        <translation>Nueva subtarea de «%1»</translation>
    </message>
    <message>
        <source>Date or time not understood</source>
        <translation>Fecha u hora no reconocida</translation>
    </message>
    <message>
        <source>&quot;%1&quot; cannot be read as a date or a time. Nothing was saved; type it as the field shows it.</source>
        <translation>«%1» no se puede leer como fecha ni como hora. No se guardó nada; escríbala como la muestra el campo.</translation>
    </message>
</context>
<context>
    <name>TasksPane</name>
    <message>
        <source>Tasks</source>
        <translation>Tareas</translation>
    </message>
    <message>
        <source>Filter tasks</source>
        <translation>Filtrar tareas</translation>
    </message>
    <message>
        <source>All tasks</source>
        <translation>Todas las tareas</translation>
    </message>
    <message>
        <source>Due today</source>
        <translation>Vencen hoy</translation>
    </message>
    <message>
        <source>Due this week</source>
        <translation>Vencen esta semana</translation>
    </message>
    <message>
        <source>Overdue</source>
        <translation>Vencidos</translation>
    </message>
    <message>
        <source>Group by calendar</source>
        <translation>Agrupar por calendario</translation>
    </message>
    <message>
        <source>Hide completed</source>
        <translation>Ocultar completadas</translation>
    </message>
    <message>
        <source>Show notes</source>
        <translation>Mostrar notas</translation>
    </message>
    <message>
        <source>Show categories</source>
        <translation>Mostrar categorías</translation>
    </message>
    <message>
        <source>No tasks yet</source>
        <translation>Aún no hay tareas</translation>
    </message>
    <message>
        <source>Create a task to track what needs doing.</source>
        <translation>Crea una tarea para seguir lo que hay que hacer.</translation>
    </message>
    <message>
        <source>+ New Task</source>
        <translation>+ Nueva tarea</translation>
    </message>
    <message>
        <source>Nothing due today</source>
        <translation>Nada vence hoy</translation>
    </message>
    <message>
        <source>Switch the filter to see other tasks.</source>
        <translation>Cambia el filtro para ver otras tareas.</translation>
    </message>
    <message>
        <source>Nothing due this week</source>
        <translation>Nada vence esta semana</translation>
    </message>
    <message>
        <source>Nothing overdue</source>
        <translation>Nada vencido</translation>
    </message>
    <message>
        <source>You&apos;re caught up. Nice.</source>
        <translation>Estás al día. ¡Bien!</translation>
    </message>
    <message>
        <source>No calendars</source>
        <translation>No hay calendarios</translation>
    </message>
    <message>
        <source>Create a calendar first.</source>
        <translation>Crea primero un calendario.</translation>
    </message>
    <message>
        <source>Edit…</source>
        <translation>Editar…</translation>
    </message>
    <message>
        <source>Add Subtask</source>
        <translation>Añadir subtarea</translation>
    </message>
    <message>
        <source>Mark Incomplete</source>
        <translation>Marcar como pendiente</translation>
    </message>
    <message>
        <source>Mark Complete</source>
        <translation>Marcar como completada</translation>
    </message>
    <message>
        <source>Clear In Progress</source>
        <translation>Quitar «En curso»</translation>
    </message>
    <message>
        <source>Mark In Progress</source>
        <translation>Marcar en curso</translation>
    </message>
    <message>
        <source>Restore Task</source>
        <translation>Restaurar tarea</translation>
    </message>
    <message>
        <source>Mark Cancelled</source>
        <translation>Marcar como cancelada</translation>
    </message>
    <message>
        <source>Make Top-Level</source>
        <translation>Convertir en tarea principal</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Eliminar</translation>
    </message>
    <message>
        <source>Delete task?</source>
        <translation>¿Eliminar la tarea?</translation>
    </message>
    <message>
        <source>Delete &quot;%1&quot;? This cannot be undone.</source>
        <translation>¿Eliminar «%1»? No se puede deshacer.</translation>
    </message>
    <message>
        <source>Can&apos;t move task</source>
        <translation>No se puede mover la tarea</translation>
    </message>
    <message>
        <source>Subtasks must belong to the same calendar as their parent. Move &quot;%1&quot; to the same calendar first.</source>
        <translation>Las subtareas deben pertenecer al mismo calendario que su tarea principal. Mueve primero «%1» a ese calendario.</translation>
    </message>
</context>
<context>
    <name>TasksPaneRow</name>
    <message>
        <source>(Untitled)</source>
        <translation>(Sin título)</translation>
    </message>
    <message>
        <source>Waiting to sync</source>
        <translation>Pendiente de sincronizar</translation>
    </message>
    <message>
        <source>IN PROGRESS</source>
        <translation>EN CURSO</translation>
    </message>
    <message>
        <source>CANCELLED</source>
        <translation>CANCELADA</translation>
    </message>
</context>
<context>
    <name>TemplateEditorDialog</name>
    <message>
        <source>New Template</source>
        <translation>Nueva plantilla</translation>
    </message>
    <message>
        <source>Edit Template</source>
        <translation>Editar plantilla</translation>
    </message>
    <message>
        <source>At time of event</source>
        <translation>A la hora del evento</translation>
    </message>
    <message numerus="yes">
        <source>%n minute(s) before</source>
        <translation>
            <numerusform>%n minuto antes</numerusform>
            <numerusform>%n minutos antes</numerusform>
        </translation>
    </message>
    <message>
        <source>1 hour before</source>
        <translation>1 hora antes</translation>
    </message>
    <message numerus="yes">
        <source>%n day(s) before</source>
        <translation>
            <numerusform>%n día antes</numerusform>
            <numerusform>%n días antes</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n hour(s) before</source>
        <translation>
            <numerusform>%n hora antes</numerusform>
            <numerusform>%n horas antes</numerusform>
        </translation>
    </message>
    <message>
        <source>e.g., Standup, Doctor visit</source>
        <translation>p. ej., Reunión diaria, Visita al médico</translation>
    </message>
    <message>
        <source>Template name</source>
        <translation>Nombre de la plantilla</translation>
    </message>
    <message>
        <source>Event title shown on the calendar</source>
        <translation>Título del evento que se muestra en el calendario</translation>
    </message>
    <message>
        <source>Event title</source>
        <translation>Título del evento</translation>
    </message>
    <message>
        <source>Description</source>
        <translation>Descripción</translation>
    </message>
    <message>
        <source>Optional location</source>
        <translation>Ubicación opcional</translation>
    </message>
    <message>
        <source>Location</source>
        <translation>Ubicación</translation>
    </message>
    <message>
        <source>Use calendar color</source>
        <translation>Usar el color del calendario</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>Color</translation>
    </message>
    <message>
        <source>Calendar</source>
        <translation>Calendario</translation>
    </message>
    <message>
        <source>All-day event</source>
        <translation>Evento de todo el día</translation>
    </message>
    <message>
        <source>h</source>
        <translation> h</translation>
    </message>
    <message>
        <source>m</source>
        <translation> min</translation>
    </message>
    <message>
        <source>Default duration</source>
        <translation>Duración predeterminada</translation>
    </message>
    <message>
        <source>Recurrence</source>
        <translation>Repetición</translation>
    </message>
    <message>
        <source>Reminders</source>
        <translation>Recordatorios</translation>
    </message>
    <message>
        <source>+ Add reminder</source>
        <translation>+ Añadir recordatorio</translation>
    </message>
    <message>
        <source>(use default)</source>
        <translation>(usar el predeterminado)</translation>
    </message>
    <message>
        <source>Inherits the calendar&apos;s color. Click to override.</source>
        <translation>Usa el color del calendario. Haz clic para cambiarlo.</translation>
    </message>
    <message>
        <source>%1, click to change.</source>
        <translation>%1, haz clic para cambiarlo.</translation>
    </message>
    <message>
        <source>Template color</source>
        <translation>Color de la plantilla</translation>
    </message>
    <message>
        <source>Does not repeat</source>
        <translation>No se repite</translation>
    </message>
    <message>
        <source>No reminders</source>
        <translation>Sin recordatorios</translation>
    </message>
    <message>
        <source>Remove reminder</source>
        <translation>Quitar recordatorio</translation>
    </message>
    <message>
        <source>Missing name</source>
        <translation>Falta el nombre</translation>
    </message>
    <message>
        <source>Give this template a name so you can pick it later.</source>
        <translation>Ponle un nombre a esta plantilla para poder elegirla después.</translation>
    </message>
    <message>
        <source>Missing event title</source>
        <translation>Falta el título del evento</translation>
    </message>
    <message>
        <source>Set the event title. That&apos;s what events created from this template will be called.</source>
        <translation>Indica el título del evento. Así se llamarán los eventos creados con esta plantilla.</translation>
    </message>
</context>
<context>
    <name>TimelineWidget</name>
    <message>
        <source>%1 min</source>
        <translation>%1 min</translation>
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
    <name>VelAccount::AuthClient</name>
    <message>
        <source>Failed to start local auth server</source>
        <translation>No se pudo iniciar el servidor local de autenticación</translation>
    </message>
    <message>
        <source>Sign-in timed out.</source>
        <translation>Se agotó el tiempo de inicio de sesión.</translation>
    </message>
    <message>
        <source>No tokens received</source>
        <translation>No se recibieron tokens</translation>
    </message>
    <message>
        <source>This sign-in was not started by the application.</source>
        <translation>Este inicio de sesión no lo inició la aplicación.</translation>
    </message>
    <message>
        <source>The account of this sign-in could not be read.</source>
        <translation>No se pudo leer la cuenta de este inicio de sesión.</translation>
    </message>
    <message>
        <source>Sign-in cancelled.</source>
        <translation>Inicio de sesión cancelado.</translation>
    </message>
    <message>
        <source>Sign In</source>
        <translation>Iniciar sesión</translation>
    </message>
    <message>
        <source>Sign in to Velmora as %1?</source>
        <translation>¿Iniciar sesión en Velmora como %1?</translation>
    </message>
</context>
<context>
    <name>VelAccount::ShareMembersDialog</name>
    <message>
        <source>People with access</source>
        <translation>Personas con acceso</translation>
    </message>
    <message>
        <source>Add people</source>
        <translation>Añadir personas</translation>
    </message>
    <message>
        <source>Not shared with anyone yet.</source>
        <translation>Aún no se ha compartido con nadie.</translation>
    </message>
    <message>
        <source>You don&apos;t have a family group yet.</source>
        <translation>Todavía no tienes un grupo familiar.</translation>
    </message>
    <message>
        <source>All group members already have access</source>
        <translation>Todos los miembros del grupo ya tienen acceso</translation>
    </message>
    <message>
        <source>Share</source>
        <translation>Compartir</translation>
    </message>
    <message>
        <source>Remove access</source>
        <translation>Quitar acceso</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Cerrar</translation>
    </message>
    <message>
        <source>Remove access?</source>
        <translation>¿Quitar acceso?</translation>
    </message>
    <message>
        <source>%1 will no longer have access. Continue?</source>
        <translation>%1 ya no tendrá acceso. ¿Continuar?</translation>
    </message>
    <message>
        <source>Couldn&apos;t load who has access. Close and try again.</source>
        <translation>No se pudo cargar quién tiene acceso. Cierra e inténtalo de nuevo.</translation>
    </message>
    <message>
        <source>Could not share with %1.</source>
        <translation>No se pudo compartir con %1.</translation>
    </message>
    <message>
        <source>Could not remove %1.</source>
        <translation>No se pudo quitar a %1.</translation>
    </message>
</context>
<context>
    <name>VelAccount::WebAuthHandler</name>
    <message>
        <source>Not found</source>
        <translation>No encontrado</translation>
    </message>
    <message>
        <source>This address is not part of the sign-in.</source>
        <translation>Esta dirección no forma parte del inicio de sesión.</translation>
    </message>
    <message>
        <source>Sign-in not accepted</source>
        <translation>Inicio de sesión no aceptado</translation>
    </message>
    <message>
        <source>This sign-in was not started by the application.</source>
        <translation>Este inicio de sesión no lo inició la aplicación.</translation>
    </message>
    <message>
        <source>Authentication complete!</source>
        <translation>¡Autenticación completada!</translation>
    </message>
    <message>
        <source>You can close this tab and return to the application.</source>
        <translation>Puede cerrar esta pestaña y volver a la aplicación.</translation>
    </message>
    <message>
        <source>Sign-in failed</source>
        <translation>Error al iniciar sesión</translation>
    </message>
    <message>
        <source>No tokens were received. Please try again.</source>
        <translation>No se recibieron tokens. Inténtelo de nuevo.</translation>
    </message>
    <message>
        <source>Almost done</source>
        <translation>Casi listo</translation>
    </message>
    <message>
        <source>Return to the application to finish signing in.</source>
        <translation>Vuelva a la aplicación para terminar de iniciar sesión.</translation>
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
    <name>Velmora::CalendarUpgradeService</name>
    <message>
        <source>This calendar is already being moved to Velmora</source>
        <translation>Este calendario ya se está trasladando a Velmora</translation>
    </message>
    <message>
        <source>Calendar&apos;s account is missing</source>
        <translation>Falta la cuenta del calendario</translation>
    </message>
    <message>
        <source>Only Velmora-native calendars can be upgraded</source>
        <translation>Solo se pueden trasladar calendarios propios de Velmora</translation>
    </message>
    <message>
        <source>Calendar is already on Velmora</source>
        <translation>El calendario ya está en Velmora</translation>
    </message>
    <message>
        <source>Server registration failed (HTTP %1)</source>
        <translation>Error al registrar en el servidor (HTTP %1)</translation>
    </message>
    <message>
        <source>%1 of %2 items could not be uploaded (first: %3). Nothing was changed on this device; try again.</source>
        <translation>No se pudieron subir %1 de %2 elementos (primero: %3). No se cambió nada en este dispositivo; inténtelo de nuevo.</translation>
    </message>
    <message>
        <source>The calendar could not be switched to Velmora on this device; try again.</source>
        <translation>No se pudo cambiar el calendario a Velmora en este dispositivo; inténtelo de nuevo.</translation>
    </message>
</context>
<context>
    <name>Velmora::ConfigSyncService</name>
    <message>
        <source>The sync service did not answer.</source>
        <translation>El servicio de sincronización no respondió.</translation>
    </message>
    <message>
        <source>The sync service refused them (HTTP %1).</source>
        <translation>El servicio de sincronización los rechazó (HTTP %1).</translation>
    </message>
    <message>
        <source>The sync service refused them (HTTP %1): %2</source>
        <translation>El servicio de sincronización los rechazó (HTTP %1): %2</translation>
    </message>
    <message>
        <source>the account has no server address or user name</source>
        <translation>la cuenta no tiene dirección de servidor ni nombre de usuario</translation>
    </message>
    <message>
        <source>Its calendars could not be found: %1</source>
        <translation>No se pudieron encontrar sus calendarios: %1</translation>
    </message>
    <message>
        <source>the system keyring is locked. Once it is unlocked, they are looked up again at the next sync.</source>
        <translation>el llavero del sistema está bloqueado. Cuando se desbloquee, se buscarán de nuevo en la próxima sincronización.</translation>
    </message>
    <message>
        <source>the system keyring did not answer. They are looked up again at the next sync.</source>
        <translation>el llavero del sistema no respondió. Se buscarán de nuevo en la próxima sincronización.</translation>
    </message>
</context>
<context>
    <name>Velmora::SharingBackend</name>
    <message>
        <source>Not signed in</source>
        <translation>No has iniciado sesión</translation>
    </message>
    <message>
        <source>Sharing failed (HTTP %1)</source>
        <translation>Error al compartir (HTTP %1)</translation>
    </message>
</context>
<context>
    <name>Velmora::SyncClient</name>
    <message>
        <source>Couldn&apos;t register calendar with Velmora (HTTP %1)</source>
        <translation>No se pudo registrar el calendario en Velmora (HTTP %1)</translation>
    </message>
    <message>
        <source>Velmora pull failed (HTTP %1)</source>
        <translation>Error al recibir de Velmora (HTTP %1)</translation>
    </message>
    <message>
        <source>Velmora pull failed: the answer could not be read</source>
        <translation>Error al recibir de Velmora: no se pudo leer la respuesta</translation>
    </message>
    <message>
        <source>Velmora pull could not be stored</source>
        <translation>No se pudieron guardar los datos recibidos de Velmora</translation>
    </message>
    <message numerus="yes">
        <source>Velmora push: %n event(s) failed</source>
        <translation>
            <numerusform>Envío a Velmora: falló %n evento</numerusform>
            <numerusform>Envío a Velmora: fallaron %n eventos</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>ViewArea</name>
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
    <message>
        <source>(Unnamed)</source>
        <translation>(Sin nombre)</translation>
    </message>
</context>
<context>
    <name>ViewFormDialog</name>
    <message>
        <source>Edit Calendar Group</source>
        <translation>Editar grupo de calendarios</translation>
    </message>
    <message>
        <source>Add Calendar Group</source>
        <translation>Añadir grupo de calendarios</translation>
    </message>
    <message>
        <source>Calendar Groups are saved sets of calendars you switch between. Pick which calendars belong to this group, leave the list empty to include every visible calendar.</source>
        <translation>Los grupos de calendarios son conjuntos guardados de calendarios entre los que puedes cambiar. Elige qué calendarios pertenecen a este grupo; deja la lista vacía para incluir todos los calendarios visibles.</translation>
    </message>
    <message>
        <source>e.g. Work, Personal, Travel</source>
        <translation>p. ej. Trabajo, Personal, Viajes</translation>
    </message>
    <message>
        <source>&amp;Name:</source>
        <translation>&amp;Nombre:</translation>
    </message>
    <message>
        <source>&amp;Accent:</source>
        <translation>&amp;Color de acento:</translation>
    </message>
    <message>
        <source>Calendars:</source>
        <translation>Calendarios:</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Guardar</translation>
    </message>
    <message>
        <source>Create Group</source>
        <translation>Crear grupo</translation>
    </message>
    <message>
        <source>“All Calendars” always covers every visible calendar — its membership can&apos;t be edited. Toggle individual calendars from their own menus instead.</source>
        <translation>«Todos los calendarios» siempre incluye todos los calendarios visibles; sus miembros no se pueden editar. Muestra u oculta cada calendario desde su propio menú.</translation>
    </message>
    <message>
        <source>Name required</source>
        <translation>Nombre obligatorio</translation>
    </message>
    <message>
        <source>Please enter a name for the group.</source>
        <translation>Escribe un nombre para el grupo.</translation>
    </message>
    <message>
        <source>Database Error</source>
        <translation>Error de base de datos</translation>
    </message>
    <message>
        <source>Could not save the group.</source>
        <translation>No se pudo guardar el grupo.</translation>
    </message>
    <message>
        <source>Pick a group accent color</source>
        <translation>Elige un color de acento para el grupo</translation>
    </message>
    <message>
        <source>(no accent)</source>
        <translation>(sin acento)</translation>
    </message>
</context>
<context>
    <name>Weather::GeocodingClient</name>
    <message>
        <source>Geocoding returned HTTP %1</source>
        <translation>La geocodificación devolvió HTTP %1</translation>
    </message>
    <message>
        <source>Geocoding sent a reply larger than %1 MB.</source>
        <translation>La geocodificación envió una respuesta de más de %1 MB.</translation>
    </message>
    <message numerus="yes">
        <source>Geocoding did not finish its reply within %n seconds.</source>
        <translation>
            <numerusform>La geocodificación no terminó su respuesta en %n segundo.</numerusform>
            <numerusform>La geocodificación no terminó su respuesta en %n segundos.</numerusform>
        </translation>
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
    <message>
        <source>Open-Meteo sent a forecast larger than %1 MB.</source>
        <translation>Open-Meteo envió un pronóstico de más de %1 MB.</translation>
    </message>
    <message numerus="yes">
        <source>Open-Meteo did not finish its forecast within %n seconds.</source>
        <translation>
            <numerusform>Open-Meteo no terminó el pronóstico en %n segundo.</numerusform>
            <numerusform>Open-Meteo no terminó el pronóstico en %n segundos.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>WeatherSettingsDialog</name>
    <message>
        <source>Weather</source>
        <translation>Tiempo</translation>
    </message>
    <message>
        <source>Show weather alongside your calendar. Forecast comes from Open-Meteo (free, no signup). Search for a city below to set the location.</source>
        <translation>Muestra el tiempo junto a tu calendario. La previsión viene de Open-Meteo (gratis, sin registro). Busca una ciudad abajo para fijar la ubicación.</translation>
    </message>
    <message>
        <source>Enable weather</source>
        <translation>Activar el tiempo</translation>
    </message>
    <message>
        <source>City name or postal code</source>
        <translation>Ciudad o código postal</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>Buscar</translation>
    </message>
    <message>
        <source>&amp;City:</source>
        <translation>&amp;Ciudad:</translation>
    </message>
    <message>
        <source>No location set.</source>
        <translation>No hay ubicación.</translation>
    </message>
    <message>
        <source>Current location: %1</source>
        <translation>Ubicación actual: %1</translation>
    </message>
    <message>
        <source>Celsius (°C)</source>
        <translation>Celsius (°C)</translation>
    </message>
    <message>
        <source>Fahrenheit (°F)</source>
        <translation>Fahrenheit (°F)</translation>
    </message>
    <message>
        <source>&amp;Units:</source>
        <translation>&amp;Unidades:</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Guardar</translation>
    </message>
    <message>
        <source>Searching…</source>
        <translation>Buscando…</translation>
    </message>
    <message>
        <source>No matches found.</source>
        <translation>No se encontraron coincidencias.</translation>
    </message>
    <message>
        <source>Search failed: %1</source>
        <translation>La búsqueda falló: %1</translation>
    </message>
    <message>
        <source>Could not save the weather settings: %1</source>
        <translation>No se pudo guardar la configuración del tiempo: %1</translation>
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
    <message numerus="yes">
        <source>Subscription fetch failed: the server did not finish within %n seconds.</source>
        <translation>
            <numerusform>Error al obtener la suscripción: el servidor no terminó en %n segundo.</numerusform>
            <numerusform>Error al obtener la suscripción: el servidor no terminó en %n segundos.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>WebcalSubscriptionDialog</name>
    <message>
        <source>Add Subscription</source>
        <translation>Añadir suscripción</translation>
    </message>
    <message>
        <source>Subscribe to a public ICS feed (holidays, sports schedules, shared calendars). Updates pull on every sync; the calendar is read-only.</source>
        <translation>Suscríbete a un feed ICS público (festivos, calendarios deportivos, calendarios compartidos). Se actualiza en cada sincronización; el calendario es de solo lectura.</translation>
    </message>
    <message>
        <source>URL</source>
        <translation>URL</translation>
    </message>
    <message>
        <source>Optional, derived from URL when blank</source>
        <translation>Opcional; si se deja vacío, se toma de la URL</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Nombre</translation>
    </message>
    <message>
        <source>Calendar Color</source>
        <translation>Color del calendario</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>Color</translation>
    </message>
    <message>
        <source>Subscribe</source>
        <translation>Suscribirse</translation>
    </message>
    <message>
        <source>URL required</source>
        <translation>URL obligatoria</translation>
    </message>
    <message>
        <source>Enter a feed URL to subscribe.</source>
        <translation>Introduce la URL de un feed para suscribirte.</translation>
    </message>
    <message>
        <source>Invalid URL</source>
        <translation>URL no válida</translation>
    </message>
    <message>
        <source>Couldn&apos;t parse &quot;%1&quot;. Provide a full URL (https://, http://, or webcal://).</source>
        <translation>No se pudo interpretar «%1». Indica una URL completa (https://, http:// o webcal://).</translation>
    </message>
    <message>
        <source>Invalid subscription URL: %1</source>
        <translation>URL de suscripción no válida: %1</translation>
    </message>
    <message>
        <source>New Subscription</source>
        <translation>Nueva suscripción</translation>
    </message>
    <message>
        <source>Couldn&apos;t save</source>
        <translation>No se pudo guardar</translation>
    </message>
    <message>
        <source>Couldn&apos;t create the subscription calendar.</source>
        <translation>No se pudo crear el calendario de la suscripción.</translation>
    </message>
    <message>
        <source>Already subscribed</source>
        <translation>Ya suscrito</translation>
    </message>
    <message>
        <source>You&apos;re already subscribed to &quot;%1&quot;.</source>
        <translation>Ya estás suscrito a «%1».</translation>
    </message>
    <message>
        <source>Reading the feed…</source>
        <translation>Leyendo el feed…</translation>
    </message>
    <message>
        <source>Couldn&apos;t subscribe</source>
        <translation>No se pudo suscribir</translation>
    </message>
</context>
<context>
    <name>WelcomeDialog</name>
    <message>
        <source>Welcome</source>
        <translation>Bienvenida</translation>
    </message>
    <message>
        <source>Welcome to Velmora Calendar</source>
        <translation>Te damos la bienvenida a Velmora Calendar</translation>
    </message>
    <message>
        <source>Get Started</source>
        <translation>Empezar</translation>
    </message>
    <message>
        <source>Add Account…</source>
        <translation>Añadir cuenta…</translation>
    </message>
    <message>
        <source>We&apos;ve set up a Personal calendar so you can start adding events right away. Everything you create stays on this device unless you choose to sync it.

When you&apos;re ready, open Calendar Accounts to connect a CalDAV server (such as Nextcloud, Radicale or iCloud), subscribe to a calendar feed or public holidays, or add another local calendar.</source>
        <translation>Hemos creado un calendario personal para que puedas empezar a añadir eventos ya mismo. Todo lo que crees se queda en este dispositivo a menos que decidas sincronizarlo.

Cuando quieras, abre Cuentas de calendario para conectar un servidor CalDAV (como Nextcloud, Radicale o iCloud), suscribirte a un calendario o a los días festivos, o añadir otro calendario local.</translation>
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
        <translation>Añadir evento — p. ej. «lunch Thursday 1pm»</translation>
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
    <message>
        <source>Show &amp;Empty Days in Agenda</source>
        <translation>Mostrar días &amp;vacíos en la agenda</translation>
    </message>
    <message>
        <source>Command Palette</source>
        <translation>Paleta de órdenes</translation>
    </message>
    <message>
        <source>Detached &amp;Agenda Window</source>
        <translation>Ventana de &amp;agenda independiente</translation>
    </message>
    <message>
        <source>Detached &amp;Tasks Window</source>
        <translation>Ventana de &amp;tareas independiente</translation>
    </message>
    <message>
        <source>Detached &amp;Reminders Window</source>
        <translation>Ventana de &amp;recordatorios independiente</translation>
    </message>
    <message>
        <source>Calendar &amp;Accounts…</source>
        <translation>&amp;Cuentas de calendario…</translation>
    </message>
    <message>
        <source>&amp;Weather…</source>
        <translation>&amp;Tiempo…</translation>
    </message>
    <message>
        <source>Velmora &amp;Account…</source>
        <translation>&amp;Cuenta de Velmora…</translation>
    </message>
    <message>
        <source>Sign &amp;Out</source>
        <translation>Ce&amp;rrar sesión</translation>
    </message>
    <message>
        <source>Add &amp;Filter…</source>
        <translation>Añadir &amp;filtro…</translation>
    </message>
    <message>
        <source>Add Calendar &amp;Group…</source>
        <translation>Añadir &amp;grupo de calendarios…</translation>
    </message>
    <message>
        <source>Manage Calendar Gr&amp;oups…</source>
        <translation>Gestionar gr&amp;upos de calendarios…</translation>
    </message>
    <message>
        <source>Manage Filters…</source>
        <translation>Gestionar filtros…</translation>
    </message>
    <message>
        <source>&amp;Find Events…</source>
        <translation>&amp;Buscar eventos…</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>Siguiente</translation>
    </message>
    <message>
        <source>Previous</source>
        <translation>Anterior</translation>
    </message>
    <message>
        <source>Previous Week</source>
        <translation>Semana anterior</translation>
    </message>
    <message>
        <source>Next Week</source>
        <translation>Semana siguiente</translation>
    </message>
    <message>
        <source>Next Month</source>
        <translation>Mes siguiente</translation>
    </message>
    <message>
        <source>Previous Month</source>
        <translation>Mes anterior</translation>
    </message>
    <message>
        <source>Day View</source>
        <translation>Vista de día</translation>
    </message>
    <message>
        <source>Days View</source>
        <translation>Vista de días</translation>
    </message>
    <message>
        <source>Week View</source>
        <translation>Vista de semana</translation>
    </message>
    <message>
        <source>Grid View</source>
        <translation>Vista de cuadrícula</translation>
    </message>
    <message>
        <source>Month View</source>
        <translation>Vista de mes</translation>
    </message>
    <message>
        <source>Year View</source>
        <translation>Vista de año</translation>
    </message>
    <message numerus="yes">
        <source>Days View, %n Day(s)</source>
        <translation>
            <numerusform>Vista de días, %n día</numerusform>
            <numerusform>Vista de días, %n días</numerusform>
        </translation>
    </message>
    <message>
        <source>&amp;Keyboard Shortcuts</source>
        <translation>&amp;Atajos de teclado</translation>
    </message>
    <message>
        <source>&amp;Export Agenda PDF…</source>
        <translation>&amp;Exportar agenda en PDF…</translation>
    </message>
    <message>
        <source>&amp;Invitations… (%1)</source>
        <translation>&amp;Invitaciones… (%1)</translation>
    </message>
    <message>
        <source>New &amp;Task…</source>
        <translation>Nueva &amp;tarea…</translation>
    </message>
    <message>
        <source>Quick &amp;Add…</source>
        <translation>&amp;Añadir rápido…</translation>
    </message>
    <message>
        <source>Type an event in plain English (&quot;lunch Thursday 1pm&quot;)</source>
        <translation>Escriba un evento en inglés sencillo («lunch Thursday 1pm»)</translation>
    </message>
    <message>
        <source>Manage Te&amp;mplates…</source>
        <translation>Gestionar &amp;plantillas…</translation>
    </message>
    <message>
        <source>&amp;Invitations…</source>
        <translation>&amp;Invitaciones…</translation>
    </message>
</context>
</TS>
