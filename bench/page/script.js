// A table of contents built from the headings, as many home pages do.
document.addEventListener("DOMContentLoaded", () => {
  const list = document.getElementById("contents");
  document.querySelectorAll("article h2").forEach((h, i) => {
    h.id = "part" + (i + 1);
    const item = document.createElement("li");
    const link = document.createElement("a");
    link.href = "#" + h.id;
    link.textContent = h.textContent;
    item.appendChild(link);
    list.appendChild(item);
  });
});

// Everything is in, frames and pictures too: tell the server.
function pageLoaded() {
  fetch("/loaded?" + document.images.length + "-" + window.frames.length, { cache: "no-store" });
}
