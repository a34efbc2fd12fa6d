# The front-end files the app template loads: package, folder below Template/www/app/vendor and
# licence file, then per package pairs of (file in the package, destination folder). The pinned
# versions are those of package.json beside this file; each licence is copied beside its files.
set(MAVORIN_VENDOR_PACKAGES
  "vue|vue|LICENSE"
  "vue-router|vue-router|LICENSE"
  "jquery|jquery|LICENSE.txt"
  "bootstrap|bootstrap|LICENSE"
  "animate.css|animate|LICENSE"
  "moment|moment|LICENSE"
  "@fortawesome/fontawesome-free|fontawesome|LICENSE.txt")

set(MAVORIN_VENDOR_FILES_vue "dist/vue.min.js|.")
set(MAVORIN_VENDOR_FILES_vue-router "dist/vue-router.min.js|.")
set(MAVORIN_VENDOR_FILES_jquery "dist/jquery.min.js|.")
set(MAVORIN_VENDOR_FILES_bootstrap "dist/css/bootstrap.min.css|css" "dist/js/bootstrap.bundle.min.js|js")
set(MAVORIN_VENDOR_FILES_animate.css "animate.min.css|.")
set(MAVORIN_VENDOR_FILES_moment "min/moment.min.js|.")
set(MAVORIN_VENDOR_FILES_@fortawesome/fontawesome-free
  "css/all.min.css|css"
  "webfonts/fa-brands-400.eot|webfonts" "webfonts/fa-brands-400.svg|webfonts"
  "webfonts/fa-brands-400.ttf|webfonts" "webfonts/fa-brands-400.woff|webfonts"
  "webfonts/fa-brands-400.woff2|webfonts"
  "webfonts/fa-regular-400.eot|webfonts" "webfonts/fa-regular-400.svg|webfonts"
  "webfonts/fa-regular-400.ttf|webfonts" "webfonts/fa-regular-400.woff|webfonts"
  "webfonts/fa-regular-400.woff2|webfonts"
  "webfonts/fa-solid-900.eot|webfonts" "webfonts/fa-solid-900.svg|webfonts"
  "webfonts/fa-solid-900.ttf|webfonts" "webfonts/fa-solid-900.woff|webfonts"
  "webfonts/fa-solid-900.woff2|webfonts")
