# Sourced by the build scripts: sets `oauth_cmake_args` to the -D options of the OAuth client
# values, taken from the environment, else from the git-ignored .env beside the sources (read
# as NAME=value lines, never run). Values stay out of the output.
oauth_cmake_args=()
for oauth_name in CALENDAR_GOOGLE_CLIENT_ID CALENDAR_GOOGLE_CLIENT_SECRET CALENDAR_MICROSOFT_CLIENT_ID; do
  oauth_value="${!oauth_name:-}"
  if [ -z "$oauth_value" ] && [ -f .env ]; then
    oauth_value=$(sed -n "s/^[[:space:]]*${oauth_name}=//p" .env | tail -n 1 | tr -d '\r')
  fi
  oauth_cmake_args+=("-D${oauth_name}=${oauth_value}")
done
unset oauth_name oauth_value
